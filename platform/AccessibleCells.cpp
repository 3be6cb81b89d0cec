/*
 * Converts between a table's cells, their indexes and their pixels, and steps from one cell to the
 * next. CellRect and CellAt both take their boundaries from edge(), so finding the cell under a
 * point agrees with the cells' rectangles however the division rounds. Nothing is cached: each
 * answer is worked out from Columns and Rows as they stand.
 */
#include "AccessibleCells.h"

namespace {

// The pixel where part `part` of `parts` begins along a length that starts
// at `start`; part `parts` is the end.
int edge(int start, int length, int part, int parts)
{
    // Multiplies before dividing, in 64 bits so that the product cannot overflow: 100 pixels in 3
    // parts have their edges at 0, 33, 66 and 100.
    return start + int(static_cast<long long>(length) * part / parts);
}

// The part along one axis whose shown edges hold `at`: the edges grow with
// the part, so a binary search finds it exactly, however they were rounded.
std::optional<int> partAt(int start, int length, int parts, int at,
                          const std::function<int(int)> &toShown)
{
    const auto shown = [&](int part) {
        const int pixel = edge(start, length, part, parts);
        return toShown ? toShown(pixel) : pixel;
    };
    // The count is tested first because edge() divides by it. The end edge is outside, as it would
    // begin the next part.
    if (parts <= 0 || at < shown(0) || at >= shown(parts))
        return std::nullopt;
    int low = 0;
    int high = parts; // shown(low) <= at < shown(high)
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        // Where parts outnumber pixels, several share an edge and the last of them wins, the one
        // that has a width: 2 pixels in 4 parts have edges 0, 0, 1, 1, 2, so pixel 0 is in part 1.
        if (shown(middle) <= at)
            low = middle;
        else
            high = middle;
    }
    return low;
}

} // namespace

std::optional<int> AccessibleCells::IndexOf(CellPlace cell) const
{
    if (!Contains(cell))
        return std::nullopt;
    return cell.Row * Columns + cell.Column;
}

std::optional<CellPlace> AccessibleCells::CellOf(int index) const
{
    if (index < 0 || index >= Count())
        return std::nullopt;
    return CellPlace{index % Columns, index / Columns};
}

TRect AccessibleCells::CellRect(const TRect &whole, CellPlace cell) const
{
    return {edge(whole.Left, whole.Width(), cell.Column, Columns),
            edge(whole.Top, whole.Height(), cell.Row, Rows),
            edge(whole.Left, whole.Width(), cell.Column + 1, Columns),
            edge(whole.Top, whole.Height(), cell.Row + 1, Rows)};
}

std::optional<CellPlace> AccessibleCells::CellAt(const TRect &whole, int x, int y,
                                                 const std::function<int(int)> &toShown) const
{
    if (Empty())
        return std::nullopt;
    const std::optional<int> column = partAt(whole.Left, whole.Width(), Columns, x, toShown);
    const std::optional<int> row = partAt(whole.Top, whole.Height(), Rows, y, toShown);
    if (!column || !row)
        return std::nullopt;
    return CellPlace{*column, *row};
}

std::optional<CellPlace> AccessibleCells::Moved(CellPlace from, CellMove move) const
{
    // First and Last do not use the starting cell, so a stale one is refused for the other moves
    // alone.
    if (!Contains(from) && move != CellMove::First && move != CellMove::Last)
        return std::nullopt;
    if (Empty())
        return std::nullopt;
    switch (move) {
    case CellMove::First:
        return CellPlace{0, 0};
    case CellMove::Last:
        return CellPlace{Columns - 1, Rows - 1};
    case CellMove::Next:
    case CellMove::Previous: {
        const std::optional<int> index = IndexOf(from);
        // CellOf refuses -1 and Count(), which stops the walk at both ends. With 3 columns, Next
        // from column 2 of row 0 goes to index 3, column 0 of row 1.
        return index ? CellOf(*index + (move == CellMove::Next ? 1 : -1)) : std::nullopt;
    }
    case CellMove::Up:
        --from.Row;
        break;
    case CellMove::Down:
        ++from.Row;
        break;
    case CellMove::Left:
        --from.Column;
        break;
    case CellMove::Right:
        ++from.Column;
        break;
    }
    // A step off the table is refused here, not wrapped round.
    return Contains(from) ? std::optional(from) : std::nullopt;
}
