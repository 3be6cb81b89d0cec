#include "PointerHistory.h"

#include <climits>

namespace {

// The history holds screen positions as 16-bit values; left of and above
// the primary monitor they wrap around.
int unwrapped(int coordinate)
{
    return coordinate > SHRT_MAX ? coordinate - 0x10000 : coordinate;
}

// A pointer that comes back to a place later is another point.
bool samePoint(const MOUSEMOVEPOINT &a, const MOUSEMOVEPOINT &b)
{
    return a.x == b.x && a.y == b.y && a.time == b.time;
}

} // namespace

std::vector<POINT> movesMergedSince(const MOUSEMOVEPOINT &last, const MOUSEMOVEPOINT *history,
                                    int count)
{
    std::vector<POINT> missed;
    int found = 1;
    while (found < count && !samePoint(history[found], last))
        ++found;
    if (found >= count)
        return missed;
    for (int i = found - 1; i >= 1; --i)
        missed.push_back({unwrapped(int(history[i].x)), unwrapped(int(history[i].y))});
    return missed;
}
