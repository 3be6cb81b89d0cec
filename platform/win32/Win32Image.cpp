#include "Win32Image.h"

#include "DeviceImage.h"
#include "PointerHistory.h"
#include "ShiftState.h"
#include "TImage.h"
#include "Unicode.h"

#include <windowsx.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

const wchar_t ImageClassName[] = L"TImage";

const wchar_t *imageClass(WNDPROC procedure)
{
    static const bool registered = [procedure] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        windowClass.lpszClassName = ImageClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
    return ImageClassName;
}

RECT atOrigin(RECT r)
{
    OffsetRect(&r, -r.left, -r.top);
    return r;
}

} // namespace

Win32Image::Win32Image(TImage &image)
    : Win32Child(image, imageClass(windowProcedure), 0), m_image(image)
{}

// The pictures above this one, from the nearest up, or beneath it, from the
// nearest down, in the form's stacking.
std::vector<const Win32Image *> Win32Image::neighbours(bool above) const
{
    std::vector<const Win32Image *> found;
    const std::vector<FormChild *> &stacking = form().stacking();
    const auto me = std::find(stacking.begin(), stacking.end(), this);
    if (me == stacking.end())
        return found;
    const auto collect = [&found](FormChild *child) {
        if (const auto *image = dynamic_cast<const Win32Image *>(child))
            found.push_back(image);
    };
    if (above)
        std::for_each(std::make_reverse_iterator(me), stacking.rend(), collect);
    else
        std::for_each(me + 1, stacking.end(), collect);
    return found;
}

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
    repaint(atOrigin(deviceBounds()));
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
    const RECT origin = toDevice(TRect{place.Left, place.Top, place.Left, place.Top}, dpi());
    RECT part = toDevice(TRect{place.Left + changed.Left, place.Top + changed.Top,
                               place.Left + changed.Right, place.Top + changed.Bottom},
                         dpi());
    OffsetRect(&part, -origin.left, -origin.top);
    repaint(part);
}

void Win32Image::setAccessibleName(const std::string &name)
{
    SetWindowTextW(window(), widened(name).c_str());
}

void Win32Image::setBounds(const TRect &bounds)
{
    const RECT before = deviceBounds();
    Win32Child::setBounds(bounds);
    remakeDevicePixels();
    RECT after = deviceBounds();
    InvalidateRect(window(), nullptr, FALSE);
    RECT both;
    UnionRect(&both, &before, &after);
    repaintTransparentOnesAbove(both);
}

void Win32Image::rescale()
{
    Win32Child::rescale();
    remakeDevicePixels();
}

// Only `part` is repainted here; and a transparent picture above that shows
// this part through its see-through pixels shows the change too.
void Win32Image::repaint(const RECT &part)
{
    InvalidateRect(window(), &part, FALSE);
    RECT onForm = part;
    const RECT place = deviceBounds();
    OffsetRect(&onForm, place.left, place.top);
    repaintTransparentOnesAbove(onForm);
}

void Win32Image::repaintTransparentOnesAbove(const RECT &onForm) const
{
    for (const Win32Image *image : neighbours(true)) {
        RECT overlap;
        const RECT theirs = image->placeOnForm();
        if (image->transparent() && IntersectRect(&overlap, &onForm, &theirs)) {
            OffsetRect(&overlap, -theirs.left, -theirs.top);
            InvalidateRect(image->window(), &overlap, FALSE);
        }
    }
}

// What a see-through pixel shows: the form's face and every picture beneath
// this one, from the lowest up. Native controls beneath show as the form's
// face.
PixelImage Win32Image::composedWithWhatIsBeneath() const
{
    const RECT mine = deviceBounds();
    PixelImage composed(mine.right - mine.left, mine.bottom - mine.top,
                        systemColour(COLOR_BTNFACE));
    std::vector<const Win32Image *> beneath;
    for (const Win32Image *image : neighbours(false)) {
        RECT overlap;
        const RECT theirs = image->placeOnForm();
        if (IntersectRect(&overlap, &mine, &theirs))
            beneath.push_back(image);
    }
    for (auto image = beneath.rbegin(); image != beneath.rend(); ++image) {
        const RECT theirs = (*image)->placeOnForm();
        overlay(composed, (*image)->devicePixels(), theirs.left - mine.left, theirs.top - mine.top);
    }
    overlay(composed, m_device, 0, 0);
    return composed;
}

void Win32Image::paint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window(), &paint);
    if (transparent()) {
        drawPixels(dc, composedWithWhatIsBeneath(), paint.rcPaint);
    } else {
        // Beyond a picture smaller than its control lies the form's face.
        FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
        drawPixels(dc, m_device, paint.rcPaint);
    }
    EndPaint(window(), &paint);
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

void Win32Image::mouseMoved(WPARAM w, LPARAM l)
{
    const POINT client{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
    POINT screen = client;
    ClientToScreen(window(), &screen);
    for (POINT missed : movesSinceLast(screen)) {
        ScreenToClient(window(), &missed);
        pointerAt(w, missed);
    }
    pointerAt(w, client);
}

void Win32Image::pointerAt(WPARAM w, POINT client)
{
    m_image.MouseMove(shiftStateOf(w), toDesigned(client.x, dpi()), toDesigned(client.y, dpi()));
}

LRESULT CALLBACK Win32Image::windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    // A stroke sends a message for every pointer movement; finding the image
    // asks nothing of the system.
    auto *image = dynamic_cast<Win32Image *>(formChildOf(window));
    return image ? image->handle(message, w, l) : DefWindowProcW(window, message, w, l);
}

LRESULT Win32Image::handle(UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetCapture(window());
        // The stroke's history starts at the press.
        POINT screen{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        ClientToScreen(window(), &screen);
        movesSinceLast(screen);
        return 0;
    }
    case WM_LBUTTONUP:
        if (GetCapture() == window())
            ReleaseCapture();
        return 0;
    case WM_MOUSEMOVE:
        mouseMoved(w, l);
        return 0;
    default:
        return DefWindowProcW(window(), message, w, l);
    }
}

std::unique_ptr<ImageDriver> newImageDriver(TImage &image)
{
    return std::make_unique<Win32Image>(image);
}
