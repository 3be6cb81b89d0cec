// The floor for the editor's figures under Wine: a bare Win32 window of the
// editor's client size at the editor's place, made the plainest way, that
// fills the 25-pixel cell under the pointer while the left button is held,
// repainting only that cell. No layout, no pictures, no controls; built with
// STANDARD_CONTROLS, it also makes the seven child windows that the editor
// cannot do without (six radio buttons and an edit field, at their places),
// which with the manifest load the common controls 6.
#include <windows.h>
#include <windowsx.h>

namespace {

constexpr int CellSize = 25;
COLORREF cells[20][20];

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_MOUSEMOVE: {
        const int column = GET_X_LPARAM(l) / CellSize;
        const int row = GET_Y_LPARAM(l) / CellSize;
        if ((w & MK_LBUTTON) && column >= 0 && column < 20 && row >= 0 && row < 20) {
            cells[row][column] = RGB(200, 80, 20);
            RECT cell{column * CellSize, row * CellSize, (column + 1) * CellSize,
                      (row + 1) * CellSize};
            InvalidateRect(window, &cell, FALSE);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
        SetCapture(window);
        return 0;
    case WM_LBUTTONUP:
        ReleaseCapture();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        for (int row = 0; row < 20; ++row) {
            for (int column = 0; column < 20; ++column) {
                RECT cell{column * CellSize, row * CellSize, (column + 1) * CellSize,
                          (row + 1) * CellSize};
                RECT overlap;
                if (IntersectRect(&overlap, &cell, &paint.rcPaint)) {
                    SetDCBrushColor(dc, cells[row][column]);
                    FillRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
                }
            }
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    for (auto &row : cells)
        for (COLORREF &cell : row)
            cell = RGB(255, 255, 255);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.lpszClassName = L"BarePainter";
    RegisterClassW(&windowClass);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, 583, 504};
    AdjustWindowRect(&frame, style, FALSE);
    HWND window = CreateWindowW(L"BarePainter", L"Bare", style, 192, 114, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
#ifdef STANDARD_CONTROLS
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    for (int row = 0; row < 6; ++row)
        CreateWindowW(L"BUTTON", L"", child | BS_AUTORADIOBUTTON | (row == 0 ? WS_GROUP : 0), 512,
                      16 + 40 * row, 17, 17, window, nullptr, instance, nullptr);
    CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"20", child | WS_GROUP | ES_AUTOHSCROLL, 512, 360,
                    65, 21, window, nullptr, instance, nullptr);
#endif
    ShowWindow(window, show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
