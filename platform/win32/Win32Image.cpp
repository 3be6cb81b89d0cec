#include "Win32Image.h"

#include "DeviceImage.h"
#include "PointerHistory.h"
#include "ShiftState.h"
#include "TImage.h"
#include "Unicode.h"

#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <iterator>
#include <vector>

Win32Image::Win32Image(TImage &image) : Win32Painted(image), m_image(image) {}

bool Win32Image::transparent() const
{
    return m_image.Transparent();
}

// An opaque picture at the designed density is shown as it is: the map's
// megabyte is then neither copied at start-up nor on each stroke.
bool Win32Image::showsPictureItself() const
{
    return density().unscaled() && !transparent();
}

// Made when painted rather than at each change, as the layout sets a
// picture's place, size and pixels one after another.
const PixelImage &Win32Image::shownPixels()
{
    const PixelImage &picture = m_image.Picture()->Image();
    if (showsPictureItself())
        return picture;
    if (m_deviceStale) {
        const TRect place = bounds();
        m_device = deviceImage(transparent() ? keyedOut(picture) : picture, place.Left, place.Top,
                               density());
        m_deviceStale = false;
    }
    return m_device;
}

void Win32Image::pictureReplaced()
{
    m_deviceStale = true;
    repaint();
}

void Win32Image::pictureChanged(const TRect &changed)
{
    // A drawing may change the bottom-left pixel, and with it every
    // see-through pixel of a transparent picture.
    if (transparent()) {
        pictureReplaced();
        return;
    }
    const TRect place = bounds();
    if (!showsPictureItself() && !m_deviceStale)
        updateDeviceImage(m_image.Picture()->Image(), changed, place.Left, place.Top, density(),
                          m_device);
    form().repaint(toDevice(TRect{place.Left + changed.Left, place.Top + changed.Top,
                                  place.Left + changed.Right, place.Top + changed.Bottom},
                            density()));
}

void Win32Image::setBounds(const TRect &bounds)
{
    Win32Painted::setBounds(bounds);
    m_deviceStale = true;
}

void Win32Image::accessibleCellChanged(int column, int row)
{
    notifyCellChanged(form().window(), m_image, column, row);
}

void Win32Image::rescale()
{
    m_deviceStale = true;
    Win32Painted::rescale();
}

long Win32Image::accessibleRole() const
{
    return accessibleCells() ? ROLE_SYSTEM_TABLE : ROLE_SYSTEM_GRAPHIC;
}

// Screen readers never ask of an image without a name: it is decoration
// (TImage::Decoration), which the form's accessible object leaves out.
std::wstring Win32Image::accessibleName() const
{
    return widened(m_image.NameForScreenReaders());
}

// MSAA has one action per object: the picture's first.
std::wstring Win32Image::defaultAction() const
{
    const std::vector<AccessibleAction> &actions = m_image.AccessibleActions();
    return actions.empty() ? std::wstring() : widened(actions.front().VerbNow());
}

void Win32Image::doDefaultAction()
{
    const std::vector<AccessibleAction> &actions = m_image.AccessibleActions();
    if (!actions.empty() && actions.front().Run)
        actions.front().Run();
}

const AccessibleCells *Win32Image::accessibleCells() const
{
    return m_image.Cells().Empty() ? nullptr : &m_image.Cells();
}

// Beyond a picture smaller than its control lies what the form painted
// beneath.
void Win32Image::paint(BackBuffer &buffer)
{
    const RECT place = placeOnForm();
    buffer.overlay(shownPixels(), place.left, place.top);
}

// Windows keeps only the newest of the pointer movements waiting in the
// queue, but each one may be a cell that a stroke crossed: the ones merged
// away since the last report are taken from the system's pointer history.
std::vector<POINT> Win32Image::movesSinceLast(POINT screen)
{
    MOUSEMOVEPOINT now{};
    now.x = screen.x & 0xffff;
    now.y = screen.y & 0xffff;
    now.time = DWORD(GetMessageTime());
    MOUSEMOVEPOINT history[64];
    const int count = GetMouseMovePointsEx(sizeof now, &now, history, 64, GMMP_USE_DISPLAY_POINTS);
    std::vector<POINT> missed;
    if (m_lastPointerKnown && count > 0)
        missed = movesMergedSince(m_lastPointer, history, count);
    m_lastPointer = now;
    m_lastPointerKnown = true;
    return missed;
}

// The stroke's history starts at the press.
void Win32Image::pointerPressed(WPARAM, POINT at)
{
    ClientToScreen(form().window(), &at);
    movesSinceLast(at);
}

void Win32Image::pointerMoved(WPARAM w, POINT at)
{
    POINT screen = at;
    ClientToScreen(form().window(), &screen);
    for (POINT missed : movesSinceLast(screen)) {
        ScreenToClient(form().window(), &missed);
        pointerAt(w, missed);
    }
    pointerAt(w, at);
}

void Win32Image::pointerAt(WPARAM w, POINT onForm)
{
    const POINT inside = designedInside(onForm);
    m_image.MouseMove(shiftStateOf(w), inside.x, inside.y);
}

std::unique_ptr<ImageDriver> newImageDriver(TImage &image)
{
    return std::make_unique<Win32Image>(image);
}
