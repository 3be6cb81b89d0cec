// The platform layer's rules that do not depend on a toolkit, from one table
// each, against whichever backend this build has: the application's title and
// its error box's text, and drawing on a canvas.

#include "TApplication.h"
#include "TBitmap.h"

#include <doctest/doctest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// One row of a text table; name is only shown when a check fails.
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
    // Each rectangle ends with a space, as in "(2,3)-(6,7) ", and an empty list gives an empty
    // string. Comparing the texts therefore also compares the number and order of the reports.
    std::ostringstream text;
    for (const TRect &r : rects)
        text << '(' << r.Left << ',' << r.Top << ")-(" << r.Right << ',' << r.Bottom << ") ";
    return text.str();
}

// Right and Bottom are exclusive: (2,3)-(6,7) holds x from 2 to 5. A rectangle whose Left equals
// its Right contains no pixel.
bool contains(const TRect &rect, int x, int y)
{
    return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
}

} // namespace

TEST_CASE("the application's title follows the program file's name")
{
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
        INFO(row.name);
        CHECK(applicationTitle(row.given) == row.expected);
    }
}

TEST_CASE("the error box's text ends with a full stop")
{
    // The outcome hangs on how the last character sorts against the dot, 0x2E: the slash, 0x2F,
    // gets a full stop, while the comma, 0x2C, does not. The Cyrillic row ends in byte 0xB0, which
    // would be negative and sort before the dot if compared as a signed char.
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
        TRect changed;
    };
    // A 4 by 4 graphic is drawn on a 10 by 10 target. At (-2,-1) its right edge falls at 2 and its
    // bottom at 3, so (0,0)-(2,3) remains.
    const Case cases[] = {
        {"inside", 2, 3, {2, 3, 6, 7}},
        {"clipped at bottom right", 8, 8, {8, 8, 10, 10}},
        {"clipped at top left", -2, -1, {0, 0, 2, 3}},
        {"wholly right of the picture", 10, 0, {}},
        {"wholly above the picture", 0, -4, {}},
    };
    for (const Case &row : cases) {
        INFO(row.name);
        // Built anew for each row, so red pixels from one case cannot satisfy the next.
        TBitmap target;
        target.Assign(PixelImage(10, 10, White));
        TBitmap graphic;
        graphic.Assign(PixelImage(4, 4, Red));
        std::vector<TRect> reported;
        // Attached after Assign, so the list holds only what Draw reports.
        target.Canvas()->OnChange = [&](const TRect &rect) {
            reported.push_back(rect);
        };

        target.Canvas()->Draw(row.x, row.y, &graphic);

        // A draw that misses the picture must stay silent, not report an empty rectangle.
        const std::vector<TRect> expected =
            row.changed.IsEmpty() ? std::vector<TRect>{} : std::vector<TRect>{row.changed};
        CHECK(describe(reported) == describe(expected));
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                INFO("pixel ", x, ",", y);
                // All 100 pixels are checked, so a stray write outside the reported rectangle
                // fails as well as a missing one inside it.
                CHECK(target.Image().pixel(x, y) == (contains(row.changed, x, y) ? Red : White));
            }
        }
    }
}
