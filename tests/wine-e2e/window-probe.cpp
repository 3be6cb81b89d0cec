// Reads the editor's running window the way Windows itself sees it, for the
// window tests under Wine. Prints tab-separated lines, UTF-8:
//
//   window-probe layout     the form: "form" dpi frame(l t r b) client(w h)
//                           client origin on the screen(x y), its frame's
//                           buttons, and the frame that AdjustWindowRectEx
//                           gives around the client area; then each child, top of the stacking
//                           first: "child" class text x y w h (client pixels)
//                           tabstop group checked(1, 0 or -)
//   window-probe focus      the class and text of the control with the focus
//   window-probe errorbox   the message box the editor shows: "box" caption
//                           text icon(1 or 0), its buttons' texts, and the
//                           screen point at the middle of its first button
//   window-probe locale     the ANSI code page and the user's locale name
//
// Exits 1 when the window asked for is not there.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), length, nullptr,
                        nullptr);
    return out;
}

std::string textOf(HWND window)
{
    wchar_t text[512] = {};
    // WM_GETTEXT rather than GetWindowText, which does not ask other
    // processes' controls for their text.
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        2000, nullptr);
    return utf8(text);
}

std::string classOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return utf8(name);
}

HWND editorWindow()
{
    return FindWindowW(L"TForm", L"Editor");
}

int layout()
{
    HWND form = editorWindow();
    if (!form)
        return 1;
    RECT frame, client;
    GetWindowRect(form, &frame);
    GetClientRect(form, &client);
    POINT origin{0, 0};
    ClientToScreen(form, &origin);
    const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    RECT adjusted{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    AdjustWindowRectEx(&adjusted, DWORD(style), FALSE, DWORD(GetWindowLongPtrW(form, GWL_EXSTYLE)));
    std::printf("form\t%d\t%ld %ld %ld %ld\t%ld %ld\t%ld %ld\tsysmenu=%d minimize=%d maximize=%d "
                "sizable=%d\t%ld %ld %ld %ld\n",
                dpi, frame.left, frame.top, frame.right, frame.bottom, client.right, client.bottom,
                origin.x, origin.y, (style & WS_SYSMENU) != 0, (style & WS_MINIMIZEBOX) != 0,
                (style & WS_MAXIMIZEBOX) != 0, (style & WS_THICKFRAME) != 0, adjusted.left,
                adjusted.top, adjusted.right, adjusted.bottom);
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT *>(&r), 2);
        const LONG_PTR childStyle = GetWindowLongPtrW(child, GWL_STYLE);
        const std::string cls = classOf(child);
        char checked = '-';
        if (cls == "Button" && (childStyle & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            checked = SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED ? '1' : '0';
        std::printf("child\t%s\t%s\t%ld\t%ld\t%ld\t%ld\t%d\t%d\t%c\n", cls.c_str(),
                    textOf(child).c_str(), r.left, r.top, r.right - r.left, r.bottom - r.top,
                    (childStyle & WS_TABSTOP) != 0, (childStyle & WS_GROUP) != 0, checked);
    }
    return 0;
}

int focus()
{
    HWND form = editorWindow();
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!form || !GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info) ||
        !info.hwndFocus)
        return 1;
    std::printf("focus\t%s\t%s\n", classOf(info.hwndFocus).c_str(), textOf(info.hwndFocus).c_str());
    return 0;
}

BOOL CALLBACK findBox(HWND window, LPARAM found)
{
    HWND form = editorWindow();
    DWORD boxProcess = 0, formProcess = 0;
    GetWindowThreadProcessId(window, &boxProcess);
    GetWindowThreadProcessId(form, &formProcess);
    if (form && boxProcess == formProcess && classOf(window) == "#32770" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND *>(found) = window;
        return FALSE;
    }
    return TRUE;
}

int errorBox()
{
    HWND box = nullptr;
    EnumWindows(findBox, reinterpret_cast<LPARAM>(&box));
    if (!box)
        return 1;
    // The message box's text is its static control 0xFFFF; its icon a static
    // holding an icon.
    bool icon = false;
    std::string buttons;
    POINT firstButton{-1, -1};
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        const std::string cls = classOf(child);
        if (cls == "Static" && (style & SS_TYPEMASK) == SS_ICON &&
            SendMessageW(child, STM_GETICON, 0, 0))
            icon = true;
        if (cls == "Button" && IsWindowVisible(child)) {
            if (buttons.empty()) {
                RECT r;
                GetWindowRect(child, &r);
                firstButton = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            }
            if (!buttons.empty())
                buttons += ',';
            buttons += textOf(child);
        }
    }
    std::printf("box\t%s\t%s\t%d\t%s\t%ld %ld\n", textOf(box).c_str(),
                textOf(GetDlgItem(box, 0xFFFF)).c_str(), icon, buttons.c_str(), firstButton.x,
                firstButton.y);
    return 0;
}

int locale()
{
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
    std::printf("locale\t%u\t%s\n", GetACP(), utf8(name).c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Device pixels, as the editor, which is DPI aware, lays itself out in.
    SetProcessDPIAware();
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "layout")
        return layout();
    if (command == "focus")
        return focus();
    if (command == "errorbox")
        return errorBox();
    if (command == "locale")
        return locale();
    std::fprintf(stderr, "usage: window-probe layout|focus|errorbox|locale\n");
    return 2;
}
