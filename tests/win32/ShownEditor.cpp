/*
 * Runs the editor's form inside the test process and reads back what it painted and what it still
 * has to paint. The platform starts before the form member is built; the constructor then shows
 * the form and settles it, so a test begins with nothing pending. A density change sent alone
 * leaves its invalid region for inspection, while settling handles messages and paints that region
 * away. Regions are turned into text, so expected and actual ones compare as strings.
 */
#include "ShownEditor.h"

#include "TApplication.h"
#include "Win32Form.h"

#include <sstream>

namespace {

constexpr UINT WM_DPICHANGED_ = 0x02E0; // Windows 8.1's, beyond the headers' Windows 7

// The cast is unchecked: it holds only while the form's driver is a Win32Form.
Win32Form &driverOf(const TForm &form)
{
    return static_cast<Win32Form &>(form.Driver());
}

} // namespace

// One application object for the whole run, as the program has: the platform
// starts with it, and a handler's error would reach its box.
bool ShownEditor::startPlatform()
{
    // Device pixels, as the editor's manifest asks for.
    SetProcessDPIAware();
    static int argc = 1;
    static char name[] = "tst_painting_win32.exe";
    static char *argv[] = {name, nullptr};
    // Built on the first call only and kept until the process ends, so every later ShownEditor
    // shares it. The arguments are static too, so they stay valid as long as it does.
    static TApplication application(argc, argv);
    return true;
}

ShownEditor::ShownEditor()
{
    form.Show();
    settle();
}

HWND ShownEditor::window() const
{
    return driverOf(form).window();
}

UINT ShownEditor::dpi() const
{
    return UINT(driverOf(form).density().device);
}

RECT ShownEditor::clientArea() const
{
    RECT client;
    GetClientRect(window(), &client);
    return client;
}

bool ShownEditor::clientOnScreen() const
{
    RECT client = clientArea();
    // A RECT is mapped as its two corner points; the null target means screen coordinates.
    MapWindowPoints(window(), nullptr, reinterpret_cast<POINT *>(&client), 2);
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const RECT screen{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                      top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    RECT shown{};
    IntersectRect(&shown, &client, &screen);
    return EqualRect(&shown, &client) != FALSE;
}

// A tenth of a second with nothing new ends the wait; it only lets Wine catch
// up, and decides nothing.
void ShownEditor::settle()
{
    for (int round = 0; round < 50; ++round) {
        MSG message;
        // The queue is emptied before each wait, because the wait wakes only for input that has
        // arrived since the queue was last examined.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT) == WAIT_TIMEOUT)
            break;
    }
    // Sends WM_PAINT directly if anything is invalid, even when the loop ran out of rounds.
    UpdateWindow(window());
}

void ShownEditor::moveToDensity(UINT dpi)
{
    sendDensityChange(dpi);
    settle();
}

void ShownEditor::sendDensityChange(UINT dpi)
{
    RECT frame;
    GetWindowRect(window(), &frame);
    // Read before the message is sent, since handling it may change the form's density. From 96 to
    // 144 dpi, a frame 800 wide is suggested as 1200.
    const UINT from = this->dpi();
    const RECT suggested{frame.left, frame.top,
                         frame.left + MulDiv(frame.right - frame.left, int(dpi), int(from)),
                         frame.top + MulDiv(frame.bottom - frame.top, int(dpi), int(from))};
    SendMessageW(window(), WM_DPICHANGED_, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
}

std::string ShownEditor::invalidPart() const
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // FALSE keeps the query from erasing the background, so looking at the region leaves it as it
    // was.
    GetUpdateRgn(window(), region, FALSE);
    std::string text = describe(region);
    DeleteObject(region);
    return text;
}

PixelImage ShownEditor::pixels() const
{
    const RECT client = clientArea();
    const int width = client.right, height = client.bottom;
    HDC dc = GetDC(window());
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down, as PixelImage's rows are
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ before = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    // GDI may batch the copy; it must be finished before the bitmap's memory is read directly.
    GdiFlush();
    PixelImage image(width, height);
    const auto *from = static_cast<const Pixel *>(bits);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = from[i] | 0xff000000u; // what the copy leaves in alpha varies
    // A bitmap cannot be deleted while it is selected into a DC, so the former one goes back
    // first.
    SelectObject(memory, before);
    DeleteDC(memory);
    DeleteObject(bitmap);
    ReleaseDC(window(), dc);
    return image;
}

void ShownEditor::scribble() const
{
    // The window's own clipping (WS_CLIPCHILDREN) keeps the child windows out.
    HDC dc = GetDC(window());
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 255));
    const RECT client = clientArea();
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    ReleaseDC(window(), dc);
    GdiFlush();
}

RECT scaled(const TRect &designed, UINT dpi)
{
    // Edges are scaled, not sizes, so neighbours still share an edge. At 144 dpi, 5 to 10 becomes
    // 8 to 15: 7 wide, though 5 alone scales to 8.
    return {scaled(designed.Left, dpi), scaled(designed.Top, dpi), scaled(designed.Right, dpi),
            scaled(designed.Bottom, dpi)};
}

std::string describe(const RECT &rect)
{
    std::ostringstream text;
    text << '(' << rect.left << ',' << rect.top << ")-(" << rect.right << ',' << rect.bottom << ')';
    return text.str();
}

std::string describe(HRGN region)
{
    // The first call only asks for the size; zero means failure. An empty region still has a
    // header, with a count of zero, and so reads "<empty>".
    const DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<char> bytes(size);
    auto *data = reinterpret_cast<RGNDATA *>(bytes.data());
    if (!size || !GetRegionData(region, size, data))
        return "<no region>";
    const auto *rects = reinterpret_cast<const RECT *>(data->Buffer);
    std::string text;
    for (DWORD i = 0; i < data->rdh.nCount; ++i)
        text += describe(rects[i]) + ' ';
    return text.empty() ? "<empty>" : text;
}

std::string describeUnion(const std::vector<RECT> &rects)
{
    HRGN all = CreateRectRgn(0, 0, 0, 0);
    for (const RECT &rect : rects) {
        HRGN one = CreateRectRgnIndirect(&rect);
        // Overlapping and touching rectangles merge here, so the text can be compared with
        // invalidPart().
        CombineRgn(all, all, one, RGN_OR);
        DeleteObject(one);
    }
    std::string text = describe(all);
    DeleteObject(all);
    return text;
}

Pixel faceColour()
{
    // COLORREF keeps red in its lowest byte, so the channels are taken apart and repacked as a
    // Pixel.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    return rgb(GetRValue(face), GetGValue(face), GetBValue(face));
}
