// Stands in for the Windows editor until it joins the build: a window titled
// "Editor" with a "Save" button that writes Map.btl into the working folder,
// and an error box when it cannot. It gives the installer test a real program
// to start from the shortcut and a real file to find.
#include <windows.h>

namespace {

constexpr int SaveButtonId = 1;

void save(HWND window)
{
    const HANDLE file = CreateFileW(L"Map.btl", GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    static const char map[] = "0\r\n";
    DWORD written = 0;
    const bool saved = file != INVALID_HANDLE_VALUE &&
                       WriteFile(file, map, sizeof map - 1, &written, nullptr) &&
                       written == sizeof map - 1;
    const DWORD error = GetLastError();
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (!saved) {
        const wchar_t *text =
            error == ERROR_ACCESS_DENIED ? L"File access denied." : L"The map was not saved.";
        MessageBoxW(window, text, L"Tank-map-editor", MB_OK | MB_ICONERROR);
    }
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_CREATE:
        CreateWindowW(L"BUTTON", L"Save", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 65, 25,
                      window, reinterpret_cast<HMENU>(SaveButtonId), nullptr, nullptr);
        return 0;
    case WM_COMMAND:
        if (LOWORD(w) == SaveButtonId && HIWORD(w) == BN_CLICKED)
            save(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"TankMapEditorStandIn";
    RegisterClassW(&windowClass);
    const HWND window =
        CreateWindowW(windowClass.lpszClassName, L"Editor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, 200, 100, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
