// Where the Windows build finds the pointer: device pixels turned into the
// layout's designed pixels, and the movements that Windows merged away,
// recovered from a recorded pointer history.
#include "Dpi.h"
#include "PointerHistory.h"

#include <doctest/doctest.h>

#include <vector>

TEST_CASE("a device pixel lies in the designed pixel that covers it, left of the origin too")
{
    // The expected values are device * 96 / dpi rounded down, not towards zero. At 144 dpi, device
    // pixel -1 gives -0.67 and so -1; truncation would put it in pixel 0, together with device
    // pixels 0 and 1.
    struct Case
    {
        UINT dpi;
        int device;
        int designed;
    };
    // At 150 % designed pixel 1 covers device pixels 1.5 to 3: a device pixel
    // belongs to the designed one its left edge lies in.
    const Case cases[] = {
        {96, 0, 0},    {96, -1, -1},    {96, 7, 7},      {144, 0, 0},       {144, 1, 0},
        {144, 2, 1},   {144, 3, 2},     {144, -1, -1},   {144, -2, -2},     {144, -3, -2},
        {144, -4, -3}, {144, 375, 250}, {144, 374, 249}, {144, -375, -250}, {144, -376, -251},
        {120, -1, -1}, {120, -4, -4},   {120, -5, -4},   {120, 4, 3},       {192, -1, -1},
        {192, -2, -1}, {192, -3, -2},   {192, 1, 0},     {192, -500, -250}, {192, -501, -251},
    };
    for (const Case &c : cases) {
        CAPTURE(c.dpi);
        CAPTURE(c.device);
        CHECK(toDesigned(c.device, c.dpi) == c.designed);
    }
}

namespace {

// Builds a history entry with each coordinate cut to its low 16 bits, so -30 is stored as 65506
// and -32768 as 32768. The replayed points match only if the sign is restored from those bits.
MOUSEMOVEPOINT at(int x, int y, DWORD time)
{
    MOUSEMOVEPOINT point{};
    point.x = x & 0xffff;
    point.y = y & 0xffff;
    point.time = time;
    return point;
}

// POINT has no equality operator, but pairs and vectors of pairs do, so a whole replay is compared
// at once, its order and length included.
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
    // The previous report, which bounds the replay. Place and time together identify it: one case
    // holds (100, 100) again at time 1020, and that entry must be replayed rather than end the
    // search.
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
        // doctest tells subcases at the same source line apart by name, so each case needs a name
        // of its own to be run.
        SUBCASE(c.name)
        {
            const std::vector<POINT> moves =
                movesMergedSince(last, c.history.data(), int(c.history.size()));
            CHECK(asPairs(moves) == c.replayed);
        }
    }
}
