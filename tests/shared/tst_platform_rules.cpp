// The platform layer's rules that do not depend on a toolkit, from one table
// each, against whichever backend this build has: the application's title and
// its error box's text, drawing on a canvas, finding the control beside
// another, a radio button's click and tab stop, the window's frame, and the
// layout's density against the screen's.

#include "Density.h"
#include "Drivers.h"
#include "NearestInDirection.h"
#include "TApplication.h"
#include "TBitmap.h"
#include "TForm.h"
#include "TRadioButton.h"

#include <doctest/doctest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Shared by the two tests that map one text to another. The name only goes into the failure
// output.
struct TextCase
{
    std::string name;
    std::string given;
    std::string expected;
};

constexpr Pixel White = rgb(255, 255, 255);
constexpr Pixel Red = rgb(255, 0, 0);

// The reported rectangles as text, so that a failure shows them.
std::string describe(const std::vector<TRect> &rects)
{
    // An empty list gives an empty string, which no list with a rectangle in it can give, so
    // "nothing reported" stays distinct from a report of an empty rectangle.
    std::ostringstream text;
    for (const TRect &r : rects)
        text << '(' << r.Left << ',' << r.Top << ")-(" << r.Right << ',' << r.Bottom << ") ";
    return text.str();
}

// "place 0" and "none" are different texts, so an index of 0 cannot be mistaken for no result.
std::string describe(std::optional<std::size_t> found)
{
    return found ? "place " + std::to_string(*found) : "none";
}

// Right and Bottom lie just outside the rectangle: {2, 3, 6, 7} holds x from 2 to 5 and y from 3
// to 6, which is 4 x 4 pixels. A rectangle whose Left equals its Right holds none.
bool contains(const TRect &rect, int x, int y)
{
    return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
}

} // namespace

TEST_CASE("the application's title follows the program file's name")
{
    // The name is cut at the first dot, then all but its first letter is lower-cased: EDITOR.EXE
    // becomes EDITOR, then Editor. The first letter is never raised, so a name in small letters
    // stays as it is.
    const TextCase cases[] = {
        {"cut at the extension, rest lower-cased", "EDITOR.EXE", "Editor"},
        {"cut at the first of several dots", "Map.Editor.exe", "Map"},
        {"no dot keeps the whole name", "MAPEDIT", "Mapedit"},
        {"first letter kept as it is", "tank-map-editor", "tank-map-editor"},
        {"letters beyond ASCII lower-cased too", "ÉDITEUR.exe", "Éditeur"},
        {"leading dot leaves nothing", ".hidden", ""},
        {"empty name", "", ""},
    };
    for (const TextCase &row : cases) {
        // A plain loop with INFO instead of subcases: all rows run in one pass, and a failed CHECK
        // prints the row's name and goes on to the next.
        INFO(row.name);
        CHECK(applicationTitle(row.given) == row.expected);
    }
}

TEST_CASE("the error box's text ends with a full stop")
{
    // What decides is how the last character compares with the full stop, not whether it is
    // punctuation. The slash is 0x2F, one above the dot's 0x2E, and gets a full stop; the comma,
    // 0x2C, and the exclamation mark, 0x21, are below it and do not. An empty message has no last
    // character and stays empty.
    const TextCase cases[] = {
        {"letter gets a full stop", "File access denied", "File access denied."},
        {"digit gets a full stop", "I/O error 28", "I/O error 28."},
        {"slash sorts after the dot", "bad path a/", "bad path a/."},
        {"Cyrillic letter gets a full stop", "Ошибка", "Ошибка."},
        {"own full stop kept single", "Disk full.", "Disk full."},
        {"exclamation sorts before the dot", "Stopped!", "Stopped!"},
        {"comma sorts before the dot", "and so,", "and so,"},
        {"empty message stays empty", "", ""},
    };
    for (const TextCase &row : cases) {
        INFO(row.name);
        CHECK(errorBoxText(row.given) == row.expected);
    }
}

TEST_CASE("drawing on a canvas copies and reports only the changed pixels")
{
    struct Case
    {
        std::string name;
        int x, y;
        // The part of the 10 x 10 target that the 4 x 4 graphic covers, with Right and Bottom
        // exclusive. An empty rectangle means that OnChange must not be called.
        TRect changed;
    };
    // The reported rectangle is the graphic's own, cut to the picture. Drawn at 8, 8 it would
    // reach 12, 12 and is cut to 10, 10; drawn at -2, -1 it ends at 2, 3 and starts at 0, 0. At
    // 10, 0 or 0, -4 it only touches the edge, which covers no pixel.
    const Case cases[] = {
        {"inside", 2, 3, {2, 3, 6, 7}},
        {"clipped at bottom right", 8, 8, {8, 8, 10, 10}},
        {"clipped at top left", -2, -1, {0, 0, 2, 3}},
        {"wholly right of the picture", 10, 0, {}},
        {"wholly above the picture", 0, -4, {}},
    };
    for (const Case &row : cases) {
        INFO(row.name);
        TBitmap target;
        target.Assign(PixelImage(10, 10, White));
        TBitmap graphic;
        graphic.Assign(PixelImage(4, 4, Red));
        std::vector<TRect> reported;
        // The handler is set after the target has been filled, so the list holds only what Draw
        // reports.
        target.Canvas()->OnChange = [&](const TRect &rect) {
            reported.push_back(rect);
        };

        target.Canvas()->Draw(row.x, row.y, &graphic);

        // Either no call or exactly one is expected; two calls for halves of the same area would
        // fail.
        const std::vector<TRect> expected =
            row.changed.IsEmpty() ? std::vector<TRect>{} : std::vector<TRect>{row.changed};
        CHECK(describe(reported) == describe(expected));
        // Every pixel of the target is checked, so a copy that strays outside the reported
        // rectangle is found as well as one that falls short of it.
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                INFO("pixel ", x, ",", y);
                CHECK(target.Image().pixel(x, y) == (contains(row.changed, x, y) ? Red : White));
            }
        }
    }
}

TEST_CASE("the control beside another is the nearest wholly on that side")
{
    // Every case starts from the first place.
    constexpr TRect Start{10, 10, 20, 20};
    struct Case
    {
        std::string name;
        // The search starts from place 0, and the expected result is an index into this same list,
        // so the first candidate is 1.
        std::vector<TRect> places;
        Direction toward;
        std::optional<std::size_t> expected;
    };
    // A candidate counts only if it lies wholly past the start's edge: for Right its Left must be
    // at least 20, so one at 19 is out and one at 20 is in. The nearest then wins: a slanted one 2
    // pixels off in both directions beats one 20 pixels straight on. Among equally near ones the
    // longer shared edge wins, such as rows 12 to 20 (8 pixels) over 18 to 20 (2 pixels), and
    // after that the earlier place.
    const Case cases[] = {
        {"right", {Start, {-10, 10, 0, 20}, {30, 10, 40, 20}}, Direction::Right, 2},
        {"left", {Start, {30, 10, 40, 20}, {-10, 10, 0, 20}}, Direction::Left, 2},
        {"up", {Start, {10, 30, 20, 40}, {10, -10, 20, 0}}, Direction::Up, 2},
        {"down", {Start, {10, -10, 20, 0}, {10, 30, 20, 40}}, Direction::Down, 2},
        {"touching counts as beside", {Start, {20, 10, 30, 20}}, Direction::Right, 1},
        {"touching from above counts as beside", {Start, {10, 0, 20, 10}}, Direction::Up, 1},
        {"touching from below counts as beside", {Start, {10, 20, 20, 30}}, Direction::Down, 1},
        {"touching from the left counts as beside", {Start, {0, 10, 10, 20}}, Direction::Left, 1},
        // The markers snap to the map's 25-pixel cells, so the tank dragged
        // just under the flag touches it; the map lies under both.
        {"the tank just under the flag on the map: up reaches the flag",
         {{100, 275, 125, 300}, {0, 0, 500, 500}, {512, 16, 529, 33}, {100, 250, 125, 275}},
         Direction::Up,
         3},
        {"reaching past the edge is not beside, however near",
         {Start, {19, 10, 29, 20}, {40, 10, 50, 20}},
         Direction::Right,
         2},
        {"nothing on that side",
         {Start, {30, 10, 40, 20}, {10, 30, 20, 40}},
         Direction::Left,
         std::nullopt},
        {"alone", {Start}, Direction::Down, std::nullopt},
        {"up: the nearer of two above, the farther listed first",
         {Start, {10, -30, 20, -20}, {10, -10, 20, 0}},
         Direction::Up,
         2},
        {"left: the nearer of two on the left, the farther listed first",
         {Start, {-30, 10, -20, 20}, {-10, 10, 0, 20}},
         Direction::Left,
         2},
        // The palette's column of radio buttons: from the last, "Empty", up
        // is the one just above it, "Stone block", not the first, "White block".
        {"the palette's last radio button: up reaches the one just above",
         {{512, 216, 529, 233},
          {512, 16, 529, 33},
          {512, 56, 529, 73},
          {512, 96, 529, 113},
          {512, 136, 529, 153},
          {512, 176, 529, 193}},
         Direction::Up,
         5},
        {"near on a slant beats far straight on",
         {Start, {40, 10, 50, 20}, {22, 22, 30, 30}},
         Direction::Right,
         2},
        {"straight on beats a slant at the same gap",
         {Start, {25, 25, 35, 35}, {25, 10, 35, 20}},
         Direction::Right,
         2},
        {"as near: the one sharing more of the height",
         {Start, {25, 18, 35, 28}, {25, 12, 35, 22}},
         Direction::Right,
         2},
        {"as near: the one sharing more of the width",
         {Start, {0, 0, 12, 5}, {14, 0, 30, 5}},
         Direction::Up,
         2},
        {"as near and sharing as much: the first",
         {Start, {10, 30, 20, 40}, {10, 30, 20, 40}},
         Direction::Down,
         1},
    };
    for (const Case &row : cases) {
        INFO(row.name);
        // Both sides are turned into text first, so that a failure shows the two places rather
        // than two optionals.
        CHECK(describe(nearestInDirection(row.places, 0, row.toward)) == describe(row.expected));
    }
}

TEST_CASE("a radio button clicks only as it becomes checked, and is a tab stop only while checked")
{
    struct Case
    {
        std::string name;
        // The checked states the button takes one after another. The result has one entry for each
        // of them, joined by commas.
        std::vector<bool> shown;
        std::string expected;
    };
    // The click depends on the change, the tab stop only on the new state. For true, false, true
    // the steps are unchecked to checked (click, stop), checked to unchecked (quiet, skipped) and
    // unchecked to checked again (click, stop).
    const Case cases[] = {
        {"becoming checked clicks, and makes it the group's tab stop", {true}, "click stop"},
        {"never checked: no click, and Tab passes it by", {false}, "quiet skipped"},
        {"a checked button clicked again raises nothing",
         {true, true, true},
         "click stop, quiet stop, quiet stop"},
        {"another chosen: unchecked without a click, and out of the tab order",
         {true, false},
         "click stop, quiet skipped"},
        {"chosen again after another: clicks again",
         {true, false, true},
         "click stop, quiet skipped, click stop"},
        {"news of an unchanged unchecked button raises nothing",
         {false, false},
         "quiet skipped, quiet skipped"},
    };
    for (const Case &row : cases) {
        INFO(row.name);
        // A button starts unchecked; each step is a check the screen shows.
        bool wasChecked = false;
        std::string seen;
        // Appended piece by piece: GCC 12's link-time optimiser takes a
        // "literal + string" here for a copy of impossible size and warns.
        for (bool checked : row.shown) {
            const TRadioCheck check = TRadioCheck::After(wasChecked, checked);
            // Must follow the call above: set earlier, the old and new state would be equal and no
            // step could count as becoming checked.
            wasChecked = checked;
            if (!seen.empty())
                seen += ", ";
            seen += check.BecameChecked ? "click" : "quiet";
            seen += check.TabStop ? " stop" : " skipped";
        }
        CHECK(seen == row.expected);
    }
}

TEST_CASE("the frame has a maximise button only where the form can be resized")
{
    using Frame = TForm::TFrame;
    struct Case
    {
        std::string name;
        TForm::TFormBorderStyle style;
        TForm::TBorderIcons icons;
        // The first value tells whether the frame can be resized, the last whether it has a
        // maximise button.
        Frame expected;
    };
    // The icons are bit flags, so a set of them is made with | and no icons at all is 0.
    constexpr TForm::TBorderIcons All = TForm::biSystemMenu | TForm::biMinimize | TForm::biMaximize;
    // The maximise button needs both bsSizeable and biMaximize; either one alone leaves it out.
    // The system menu and the minimise button follow their own icons whatever the style.
    const Case cases[] = {
        {"sizeable with every icon", TForm::bsSizeable, All, {true, true, true, true}},
        {"single: no maximise, whatever the icons ask",
         TForm::bsSingle,
         All,
         {false, true, true, false}},
        {"sizeable without the maximise icon",
         TForm::bsSizeable,
         TForm::biSystemMenu | TForm::biMinimize,
         {true, true, true, false}},
        {"single with the maximise icon alone",
         TForm::bsSingle,
         TForm::biMaximize,
         {false, false, false, false}},
        {"sizeable with the maximise icon alone",
         TForm::bsSizeable,
         TForm::biMaximize,
         {true, false, false, true}},
        {"single without icons", TForm::bsSingle, 0, {false, false, false, false}},
        {"the layout's own: single, menu and minimise",
         TForm::bsSingle,
         TForm::biSystemMenu | TForm::biMinimize,
         {false, true, true, false}},
    };
    // Inside this test the lambda hides the describe functions above. It lists what the frame has
    // in words, so the layout's own frame reads "fixed menu minimise" in a failure.
    const auto describe = [](const Frame &frame) {
        // Starting from a std::string makes each + join text; the conditional parts alone are
        // plain character pointers, which cannot be added.
        return std::string(frame.resizable ? "resizable" : "fixed") +
               (frame.systemMenu ? " menu" : "") + (frame.minimizeButton ? " minimise" : "") +
               (frame.maximizeButton ? " maximise" : "");
    };
    for (const Case &row : cases) {
        INFO(row.name);
        CHECK(describe(TForm::FrameFor(row.style, row.icons)) == describe(row.expected));
    }
}

TEST_CASE("the layout scales from the form's designed density to the screen's")
{
    struct Case
    {
        std::string name;
        // The form's designed density comes first, the screen's second: {96, 144} is a form drawn
        // at 96 and shown at 150 %.
        Density density;
        int designed;
        int device;
    };
    // The result is designed x screen / form, rounded to the nearest whole number. At 125 % 3
    // becomes 3.75 and so 4; from 120 to 144, 11 becomes 13.2 and so 13. An exact half moves away
    // from zero on both sides: at 150 % 1 gives 1.5 and so 2, and -1 gives -2.
    const Case cases[] = {
        {"same density: as designed", {96, 96}, 250, 250},
        {"150 %", {96, 144}, 250, 375},
        {"150 %: a half rounds away from zero", {96, 144}, 1, 2},
        {"150 %: left of the origin too", {96, 144}, -1, -2},
        {"125 %: nearest device pixel", {96, 120}, 3, 4},
        {"designed at 120, shown at 120: as designed", {120, 120}, 11, 11},
        {"designed at 120, shown at 96: smaller", {120, 96}, 500, 400},
        {"designed at 120, shown at 144", {120, 144}, 11, 13},
        {"designed at 72, shown at 96", {72, 96}, 9, 12},
    };
    for (const Case &row : cases) {
        INFO(row.name);
        CHECK(row.density.toDevice(row.designed) == row.device);
    }
}

TEST_CASE("a device pixel lies in the designed pixel that covers it, at the form's density")
{
    struct Case
    {
        std::string name;
        Density density;
        int device;
        int designed;
    };
    // At 150 % designed pixel 1 covers device pixels 1.5 to 3: a device pixel
    // belongs to the designed one its left edge lies in.
    const Case cases[] = {
        {"same density: as shown", {96, 96}, -1, -1},
        {"same density: the origin", {96, 96}, 0, 0},
        {"same density: right of the origin", {96, 96}, 7, 7},
        {"150 %: the origin", {96, 144}, 0, 0},
        {"150 %: the pixel right of the origin is still designed pixel 0", {96, 144}, 1, 0},
        {"150 %: a device pixel inside a designed one", {96, 144}, 2, 1},
        {"150 %: the third device pixel starts designed pixel 2", {96, 144}, 3, 2},
        {"150 %: the last device pixel of the map", {96, 144}, 374, 249},
        {"150 %: the first device pixel past the map", {96, 144}, 375, 250},
        {"150 %: left of the origin rounds down", {96, 144}, -1, -1},
        {"150 %: two left of the origin", {96, 144}, -2, -2},
        {"150 %: three left of the origin shares designed pixel -2", {96, 144}, -3, -2},
        {"150 %: four left of the origin", {96, 144}, -4, -3},
        {"150 %: a map's width left of the origin", {96, 144}, -375, -250},
        {"150 %: one past a map's width left of the origin", {96, 144}, -376, -251},
        {"125 %: right of the origin", {96, 120}, 4, 3},
        {"125 %: left of the origin rounds down", {96, 120}, -1, -1},
        {"125 %: four left of the origin", {96, 120}, -4, -4},
        {"125 %: five left of the origin shares designed pixel -4", {96, 120}, -5, -4},
        {"200 %: the pixel right of the origin is still designed pixel 0", {96, 192}, 1, 0},
        {"200 %: left of the origin rounds down", {96, 192}, -1, -1},
        {"200 %: two left of the origin share designed pixel -1", {96, 192}, -2, -1},
        {"200 %: three left of the origin", {96, 192}, -3, -2},
        {"200 %: a map's width left of the origin", {96, 192}, -500, -250},
        {"200 %: one past a map's width left of the origin", {96, 192}, -501, -251},
        {"designed at 120, shown at 96: a device pixel spans more", {120, 96}, 4, 5},
        {"designed at 120, shown at 96: left of the origin", {120, 96}, -1, -2},
        {"designed at 120, shown at 144", {120, 144}, 13, 10},
        {"designed at 120, shown at 120: as shown", {120, 120}, 7, 7},
    };
    // The way back is device x form / screen, always rounded down: 374 at 150 % is 249.33 and so
    // 249, and -376 is -250.67 and so -251. Cutting towards zero would put device pixel -1 on
    // designed pixel 0, as if it lay on the map.
    for (const Case &row : cases) {
        INFO(row.name);
        // This does not simply undo toDevice, which rounds to the nearest. At 125 % designed 1
        // goes to 1.25 and so to device pixel 1, but device pixel 1 goes back to 0.8 and so to
        // designed pixel 0.
        CHECK(row.density.toDesigned(row.device) == row.designed);
    }
}
