#pragma once

#include "NearestInDirection.h"

#include <windows.h>

#include <oleacc.h>

#include <optional>

// The side that an MSAA move up, down, left or right asks for; none for the
// moves through the order of the children.
inline std::optional<Direction> directionOf(long navigation)
{
    switch (navigation) {
    case NAVDIR_UP:
        return Direction::Up;
    case NAVDIR_DOWN:
        return Direction::Down;
    case NAVDIR_LEFT:
        return Direction::Left;
    case NAVDIR_RIGHT:
        return Direction::Right;
    default:
        return std::nullopt;
    }
}
