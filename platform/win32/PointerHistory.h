#pragma once

#include <windows.h>

#include <vector>

// The pointer movements that Windows merged away between two reports, taken
// from its pointer history (GetMouseMovePointsEx): `history` holds `count`
// points, newest first, the first of them the report itself; `last` is the
// point reported before it. Screen positions, oldest first; none when `last`
// is no longer in the history, which then tells nothing of the way between.
std::vector<POINT> movesMergedSince(const MOUSEMOVEPOINT &last, const MOUSEMOVEPOINT *history,
                                    int count);
