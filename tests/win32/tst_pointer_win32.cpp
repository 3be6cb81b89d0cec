// Where the Windows build finds the pointer: the movements that Windows
// merged away, recovered from a recorded pointer history, and which painted
// control the form hands the pointer to when it is taken away or leaves the
// window. Device pixels become designed ones through the shared Density,
// whose table is in tst_platform_rules.
#include "Dpi.h"
#include "PointerHistory.h"
#include "ShownEditor.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

MOUSEMOVEPOINT at(int x, int y, DWORD time)
{
    MOUSEMOVEPOINT point{};
    point.x = x & 0xffff;
    point.y = y & 0xffff;
    point.time = time;
    return point;
}

std::vector<std::pair<long, long>> asPairs(const std::vector<POINT> &points)
{
    std::vector<std::pair<long, long>> pairs;
    for (const POINT &point : points)
        pairs.emplace_back(point.x, point.y);
    return pairs;
}

} // namespace

TEST_CASE("the moves merged away since the last report come back from the history, oldest first")
{
    using Points = std::vector<std::pair<long, long>>;
    const MOUSEMOVEPOINT last = at(100, 100, 1000);
    struct Case
    {
        const char *name;
        std::vector<MOUSEMOVEPOINT> history; // newest first; the first is this report
        Points replayed;
    };
    const Case cases[] = {
        {"two merged moves between the reports",
         {at(175, 100, 1030), at(150, 100, 1020), at(125, 100, 1010), last, at(90, 100, 990)},
         {{125, 100}, {150, 100}}},
        {"nothing merged: the last report is next in the history",
         {at(125, 100, 1010), last, at(90, 100, 990)},
         {}},
        {"the last report has left the history: nothing to go on",
         {at(175, 100, 1030), at(150, 100, 1020), at(125, 100, 1010)},
         {}},
        {"the same place later is not the last report",
         {at(125, 100, 1030), at(100, 100, 1020), at(110, 100, 1010), last},
         {{110, 100}, {100, 100}}},
        {"left of and above the primary monitor the history wraps around",
         {at(-30, -5, 1030), at(-1, -2, 1020), at(-32768, 7, 1010), last},
         {{-32768, 7}, {-1, -2}}},
        {"only the report itself", {at(125, 100, 1010)}, {}},
    };
    for (const Case &c : cases) {
        SUBCASE(c.name)
        {
            const std::vector<POINT> moves =
                movesMergedSince(last, c.history.data(), int(c.history.size()));
            CHECK(asPairs(moves) == c.replayed);
        }
    }
}

namespace {

std::string describe(const TRect &rect)
{
    return describe(RECT{rect.Left, rect.Top, rect.Right, rect.Bottom});
}

// Handles what comes for the given time: Windows reports that the pointer
// left a window from a timer of its own, not at once.
void handleMessagesFor(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    for (DWORD spent = 0; spent < milliseconds; spent = GetTickCount() - start) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - spent, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

} // namespace

TEST_CASE("a marker's drag ends when another takes the pointer before the release")
{
    struct Case
    {
        const char *name;
        // Takes the pointer from the form, with a window of this thread to
        // hand it to; null keeps it.
        void (*takeAway)(HWND other);
        bool dragged;
    };
    const Case cases[] = {
        {"the pointer kept: the flag follows", nullptr, true},
        {"another window takes the pointer", [](HWND other) { SetCapture(other); }, false},
        {"the pointer freed, as a box that opens frees it", [](HWND) { ReleaseCapture(); }, false},
    };
    ShownEditor editor;
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    REQUIRE(other);
    TImage &flag = *editor.form.Image8;
    const TRect home = flag.BoundsRect();
    for (const Case &row : cases) {
        INFO(std::string(row.name));
        flag.SetBounds(home.Left, home.Top, home.Width(), home.Height());
        SendMessageW(editor.window(), WM_LBUTTONDOWN, MK_LBUTTON,
                     pointerAt(editor, home.Left + 12, home.Top + 12));
        REQUIRE(GetCapture() == editor.window());
        if (row.takeAway)
            row.takeAway(other);

        // Over the map's cell (4, 2), the left button still down.
        SendMessageW(editor.window(), WM_MOUSEMOVE, MK_LBUTTON, pointerAt(editor, 112, 62));
        SendMessageW(editor.window(), WM_LBUTTONUP, 0, pointerAt(editor, 112, 62));
        if (GetCapture())
            ReleaseCapture();
        CHECK(describe(flag.BoundsRect()) ==
              describe(row.dragged ? TRect{100, 50, 125, 75} : home));
    }
    DestroyWindow(other);
}

TEST_CASE("Save's hot look goes when the pointer leaves the window")
{
    ShownEditor editor;
    const RECT save = scaled(editor.form.SpeedButton1->BoundsRect(), editor.dpi());
    const auto savePixels = [&editor, &save] {
        const PixelImage all = editor.pixels();
        std::vector<Pixel> part;
        for (int y = save.top; y < save.bottom; ++y)
            for (int x = save.left; x < save.right; ++x)
                part.push_back(all.pixel(x, y));
        return part;
    };
    RECT frame;
    GetWindowRect(editor.window(), &frame);
    // Beside the window, right of it or left of it, wherever the screen has room.
    const POINT outside{frame.right + 20 < GetSystemMetrics(SM_CXSCREEN) ? frame.right + 20
                                                                         : frame.left - 20,
                        (frame.top + frame.bottom) / 2};
    SetCursorPos(outside.x, outside.y);
    handleMessagesFor(500);
    editor.settle();
    const std::vector<Pixel> normal = savePixels();

    POINT middle{(save.left + save.right) / 2, (save.top + save.bottom) / 2};
    ClientToScreen(editor.window(), &middle);
    SetCursorPos(middle.x, middle.y);
    handleMessagesFor(500);
    editor.settle();
    REQUIRE_MESSAGE(savePixels() != normal, "Save looks the same under the pointer");

    SetCursorPos(outside.x, outside.y);
    handleMessagesFor(1000);
    editor.settle();
    CHECK_MESSAGE(savePixels() == normal, "Save still looks hot with the pointer outside");
}
