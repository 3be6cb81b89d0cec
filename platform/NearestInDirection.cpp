/*
 * Picks a rectangle's neighbour on one side in a single pass over the places. liesToward drops
 * those not wholly on that side, gap and overlap rank the rest, and the lowest rank wins. The
 * result is an index into the caller's vector, so it holds only while that order does.
 */
#include "NearestInDirection.h"

#include <algorithm>
#include <tuple>

namespace {

// The gap between two ranges on one axis, 0 where they meet or overlap.
int gap(int firstBegin, int firstEnd, int secondBegin, int secondEnd)
{
    // At most one difference is positive for ranges that run forward: 0 to 10 and 15 to 20 give 5
    // in either order.
    return std::max({0, secondBegin - firstEnd, firstBegin - secondEnd});
}

int overlap(int firstBegin, int firstEnd, int secondBegin, int secondEnd)
{
    return std::max(0, std::min(firstEnd, secondEnd) - std::max(firstBegin, secondBegin));
}

bool liesToward(const TRect &start, const TRect &place, Direction toward)
{
    switch (toward) {
    case Direction::Up:
        // Touching edges count, so controls set side by side without a gap can still reach each
        // other.
        return place.Bottom <= start.Top;
    case Direction::Down:
        return place.Top >= start.Bottom;
    case Direction::Left:
        return place.Right <= start.Left;
    case Direction::Right:
        return place.Left >= start.Right;
    }
    return false;
}

bool vertical(Direction toward)
{
    return toward == Direction::Up || toward == Direction::Down;
}

} // namespace

std::optional<std::size_t> nearestInDirection(const std::vector<TRect> &places, std::size_t from,
                                              Direction toward)
{
    if (from >= places.size())
        return std::nullopt;
    const TRect &start = places[from];
    std::optional<std::size_t> best;
    // Smaller is nearer: the squared distance, then the overlap negated.
    std::tuple<long long, int> bestRank;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const TRect &place = places[i];
        if (i == from || !liesToward(start, place, toward))
            continue;
        // Held in 64 bits because the gaps are squared below.
        const long long dx = gap(start.Left, start.Right, place.Left, place.Right);
        const long long dy = gap(start.Top, start.Bottom, place.Top, place.Bottom);
        const int shared = vertical(toward)
                               ? overlap(start.Left, start.Right, place.Left, place.Right)
                               : overlap(start.Top, start.Bottom, place.Top, place.Bottom);
        // At equal distance, an overlap of 30 ranks as -30 and so comes before one of 10, ranked
        // -10.
        const std::tuple<long long, int> rank{dx * dx + dy * dy, -shared};
        // Strictly less, so that on a full tie the earlier place stays.
        if (!best || rank < bestRank) {
            best = i;
            bestRank = rank;
        }
    }
    return best;
}
