// Reads the editor's running window the way Windows itself sees it, for the
// window tests under Wine. Prints tab-separated lines, UTF-8:
//
//   window-probe layout     the form: "form" dpi frame(l t r b) client(w h)
//                           client origin on the screen(x y), its frame's
//                           buttons, and the frame that AdjustWindowRectEx
//                           gives around the client area; then each child, top of the stacking
//                           first: "child" class text x y w h (client pixels)
//                           tabstop group checked(1, 0 or -); then each
//                           control the form paints itself, which has no
//                           window, bottom of the stacking first, as the
//                           form answers for it: "painted" x y w h
//   window-probe layout DPI the same for a window at that density, told by
//                           dpichange: its frame as AdjustWindowRectExForDpi
//                           gives it
//   window-probe dpichange FROM TO
//                           sends the form WM_DPICHANGED as Windows does when
//                           the window moves to a monitor of density TO: the
//                           frame scaled from FROM, at its place scaled too
//   window-probe focus      the class and text of the control with the focus
//   window-probe errorbox   the message box the editor shows: "box" caption
//                           text icon(1 or 0), its buttons' texts, and the
//                           screen point at the middle of its first button
//   window-probe locale     the ANSI code page and the user's locale name
//   window-probe resources PROGRAM.exe
//                           its file version and product name from the
//                           version resource, its icon's sizes, and whether
//                           its manifest asks for common controls 6 and
//                           per-monitor DPI awareness
//
// Exits 1 when the window asked for is not there.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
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

int layout(int told)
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
    const int dpi = told ? told : GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    RECT adjusted{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    const DWORD exStyle = DWORD(GetWindowLongPtrW(form, GWL_EXSTYLE));
    if (told)
        AdjustWindowRectExForDpi(&adjusted, DWORD(style), FALSE, exStyle, UINT(told));
    else
        AdjustWindowRectEx(&adjusted, DWORD(style), FALSE, exStyle);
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
    const UINT paintedPlace = RegisterWindowMessageW(L"TankMapEditor.PaintedPlace");
    for (WPARAM index = 0;; ++index) {
        DWORD_PTR packed = 0;
        if (!SendMessageTimeoutW(form, paintedPlace, index, 0, SMTO_ABORTIFHUNG, 2000, &packed) ||
            !packed)
            break;
        const auto edge = [packed](int shift) {
            return int((packed >> shift) & 0xffff);
        };
        std::printf("painted\t%d\t%d\t%d\t%d\n", edge(0), edge(16), edge(32) - edge(0),
                    edge(48) - edge(16));
    }
    return 0;
}

// The suggested rectangle goes into the editor's own memory, where Windows
// puts it: a pointer of this process would mean nothing there.
int dpiChange(int from, int to)
{
    HWND form = editorWindow();
    if (!form || from <= 0 || to <= 0)
        return 1;
    RECT frame;
    GetWindowRect(form, &frame);
    const RECT suggested{MulDiv(frame.left, to, from), MulDiv(frame.top, to, from),
                         MulDiv(frame.left, to, from) + MulDiv(frame.right - frame.left, to, from),
                         MulDiv(frame.top, to, from) + MulDiv(frame.bottom - frame.top, to, from)};
    DWORD id = 0;
    GetWindowThreadProcessId(form, &id);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, id);
    if (!process)
        return 1;
    void *remote = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE,
                                  PAGE_READWRITE);
    bool sent =
        remote && WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr);
    sent = sent &&
           SendMessageTimeoutW(form, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(to, to),
                               reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 5000, nullptr);
    if (remote)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return sent ? 0 : 1;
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
    if (form && boxProcess == formProcess && classOf(window) == "#32770" &&
        IsWindowVisible(window)) {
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

std::string versionString(const std::vector<char> &block, const wchar_t *name)
{
    struct Translation
    {
        WORD language, codePage;
    } *translation = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void **>(&translation), &size) ||
        size < sizeof *translation)
        return {};
    wchar_t path[128];
    swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language,
             translation->codePage, name);
    wchar_t *value = nullptr;
    if (!VerQueryValueW(block.data(), path, reinterpret_cast<void **>(&value), &size))
        return {};
    return utf8(value);
}

BOOL CALLBACK listIcon(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR sizes)
{
    // The icon group's entries: a header of 6 bytes, then 14 bytes each,
    // the first byte of each its width (0 for 256).
    HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    const auto *group = static_cast<const BYTE *>(LockResource(LoadResource(module, found)));
    if (!group)
        return TRUE;
    const int count = group[4] | group[5] << 8;
    for (int i = 0; i < count; ++i) {
        const int width = group[6 + 14 * i];
        *reinterpret_cast<std::string *>(sizes) += std::to_string(width ? width : 256) + " ";
    }
    return FALSE;
}

int resources(const char *program)
{
    wchar_t path[MAX_PATH];
    MultiByteToWideChar(CP_UTF8, 0, program, -1, path, MAX_PATH);
    const DWORD size = GetFileVersionInfoSizeW(path, nullptr);
    std::vector<char> block(size);
    if (!size || !GetFileVersionInfoW(path, 0, size, block.data()))
        return 1;
    HMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    std::string icons;
    EnumResourceNamesW(module, MAKEINTRESOURCEW(14), listIcon, reinterpret_cast<LONG_PTR>(&icons));
    HRSRC manifestResource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    const char *manifest =
        static_cast<const char *>(LockResource(LoadResource(module, manifestResource)));
    const std::string text =
        manifest ? std::string(manifest, SizeofResource(module, manifestResource)) : "";
    const bool commonControls6 =
        text.find("Microsoft.Windows.Common-Controls") != std::string::npos &&
        text.find("version=\"6.0.0.0\"") != std::string::npos;
    const bool perMonitor = text.find("PerMonitorV2") != std::string::npos;
    std::printf("resources\t%s\t%s\t%s\tcommon-controls-6=%d per-monitor-dpi=%d\n",
                versionString(block, L"FileVersion").c_str(),
                versionString(block, L"ProductName").c_str(), icons.c_str(), commonControls6,
                perMonitor);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Device pixels, as the editor, which is DPI aware, lays itself out in.
    SetProcessDPIAware();
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "layout")
        return layout(argc > 2 ? std::atoi(argv[2]) : 0);
    if (command == "dpichange" && argc > 3)
        return dpiChange(std::atoi(argv[2]), std::atoi(argv[3]));
    if (command == "focus")
        return focus();
    if (command == "errorbox")
        return errorBox();
    if (command == "locale")
        return locale();
    if (command == "resources" && argc > 2)
        return resources(argv[2]);
    std::fprintf(
        stderr,
        "usage: window-probe layout [DPI]|dpichange FROM TO|focus|errorbox|locale|resources EXE\n");
    return 2;
}
