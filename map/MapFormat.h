#pragma once

#include "MapModel.h"

#include <cstdint>
#include <string>
#include <string_view>

// The bytes of a "Map.btl" file. The game reads it line by line, so every
// line, the last one too, ends in CR LF.

// Introduces the flag's record, shaped like a cell's; never a cell's code.
constexpr TileCode FlagCode = 6;

struct MarkerPosition
{
    std::int32_t left = 0;
    std::int32_t top = 0;
};

// The flag is recorded only when its top-left corner lies on one of the cells.
constexpr bool isFlagOnMap(MarkerPosition flag)
{
    constexpr std::int32_t lastCell = (GridSize - 1) * CellSize;
    return flag.left >= 0 && flag.left <= lastCell && flag.top >= 0 && flag.top <= lastCell;
}

// The tank-count text as one 8-bit line: ASCII passes unchanged, everything
// else is Windows-1251, '?' where that has no such character. CR and LF are
// dropped, since a line break would shift every later line of the file.
std::string encodeTankCount(std::string_view utf8);

std::string formatMap(std::string_view tankCountUtf8, MarkerPosition tank, MarkerPosition flag,
                      const MapGrid &cells);
