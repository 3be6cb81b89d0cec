// Times painting moves in a window under Wine, end to end: the pointer moves
// into the next cell with the left button held (SendInput, as the system's
// own input), and the move counts as done once the screen shows that cell
// changed. Prints the median and the mean of the moves in microseconds.
//
// Usage: stroke TITLE FIRST_X FIRST_Y STEP MOVES   (client coordinates; the
//        cells lie in rows of 19 moves, STEP pixels apart)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void sendPointer(int x, int y, DWORD buttons)
{
    const int width = GetSystemMetrics(SM_CXSCREEN) - 1;
    const int height = GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(x, 65535, width);
    input.mi.dy = MulDiv(y, 65535, height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
    SendInput(1, &input, sizeof input);
}

} // namespace

int main(int argc, char **argv)
{
    SetProcessDPIAware();
    if (argc != 6) {
        std::fprintf(stderr, "usage: stroke TITLE FIRST_X FIRST_Y STEP MOVES\n");
        return 2;
    }
    wchar_t title[64];
    MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, title, 64);
    HWND window = FindWindowW(nullptr, title);
    if (!window) {
        std::fprintf(stderr, "stroke: no window titled %s\n", argv[1]);
        return 1;
    }
    POINT first{std::atoi(argv[2]), std::atoi(argv[3])};
    ClientToScreen(window, &first);
    const int step = std::atoi(argv[4]);
    const int moves = std::atoi(argv[5]);
    HDC screen = GetDC(nullptr);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);

    sendPointer(first.x, first.y, MOUSEEVENTF_LEFTDOWN);
    Sleep(200);
    std::vector<double> times;
    for (int i = 1; i <= moves; ++i) {
        const int x = first.x + (i % 19) * step;
        const int y = first.y + (i / 19) * step;
        // A point of the cell that painting changes: its middle row, a third in.
        const COLORREF before = GetPixel(screen, x - step / 6, y);
        QueryPerformanceCounter(&start);
        sendPointer(x, y, 0);
        for (int spin = 0; GetPixel(screen, x - step / 6, y) == before; ++spin) {
            if (spin > 200000) {
                std::fprintf(stderr, "stroke: move %d changed nothing on the screen\n", i);
                sendPointer(x, y, MOUSEEVENTF_LEFTUP);
                return 1;
            }
        }
        QueryPerformanceCounter(&end);
        times.push_back(double(end.QuadPart - start.QuadPart) * 1e6 / double(frequency.QuadPart));
    }
    sendPointer(first.x, first.y, MOUSEEVENTF_LEFTUP);
    ReleaseDC(nullptr, screen);
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    std::printf("%.0f %.0f\n", times[times.size() / 2], sum / double(times.size()));
    return 0;
}
