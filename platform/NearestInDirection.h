#pragma once

#include "TRect.h"

#include <cstddef>
#include <optional>
#include <vector>

// The arrow keys' sense of "next": the Windows backend answers a screen
// reader's request for the control above, below, left or right of another
// with it. Free of any toolkit, so its rules are tested on every platform.
enum class Direction { Up, Down, Left, Right };

// Of the places, the one nearest to places[from] among those lying wholly on
// that side of it (for Right: its left edge at or beyond from's right edge),
// by the shortest distance between the two rectangles; on a tie the one that
// shares the most of the other axis with it, then the first. None when
// nothing lies wholly on that side.
std::optional<std::size_t> nearestInDirection(const std::vector<TRect> &places, std::size_t from,
                                              Direction toward);
