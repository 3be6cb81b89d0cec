#include "Win32Image.h"

#include "DeviceImage.h"
#include "ShiftState.h"
#include "TImage.h"
#include "Unicode.h"

#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <vector>

Win32Image::Win32Image(TImage &image) : Win32Painted(image), m_image(image) {}

bool Win32Image::transparent() const
{
    return m_image.Transparent();
}

void Win32Image::remakeDevicePixels()
{
    const PixelImage &picture = m_image.Picture()->Image();
    const TRect place = bounds();
    m_device =
        deviceImage(transparent() ? keyedOut(picture) : picture, place.Left, place.Top, dpi());
}

void Win32Image::pictureReplaced()
{
    remakeDevicePixels();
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
    updateDeviceImage(m_image.Picture()->Image(), changed, place.Left, place.Top, dpi(), m_device);
    form().repaint(toDevice(TRect{place.Left + changed.Left, place.Top + changed.Top,
                                  place.Left + changed.Right, place.Top + changed.Bottom},
                            dpi()));
}

void Win32Image::setBounds(const TRect &bounds)
{
    Win32Painted::setBounds(bounds);
    remakeDevicePixels();
}

void Win32Image::rescale()
{
    remakeDevicePixels();
    Win32Painted::rescale();
}

// Beyond a picture smaller than its control lies what the form painted
// beneath.
void Win32Image::paint(BackBuffer &buffer)
{
    const RECT place = placeOnForm();
    buffer.overlay(m_device, place.left, place.top);
}

namespace {

// The history holds screen positions as 16-bit values; left of and above
// the primary monitor they wrap around.
int unwrapped(int coordinate)
{
    return coordinate > SHRT_MAX ? coordinate - 0x10000 : coordinate;
}

bool samePoint(const MOUSEMOVEPOINT &a, const MOUSEMOVEPOINT &b)
{
    return a.x == b.x && a.y == b.y && a.time == b.time;
}

} // namespace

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
    if (m_lastPointerKnown && count > 0) {
        // Newest first; history[0] is this move itself.
        int last = 1;
        while (last < count && !samePoint(history[last], m_lastPointer))
            ++last;
        if (last < count) {
            for (int i = last - 1; i >= 1; --i)
                missed.push_back({unwrapped(int(history[i].x)), unwrapped(int(history[i].y))});
        }
    }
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
