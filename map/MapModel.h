#pragma once

#include <array>
#include <cstdint>

// The editor's document: which tile each of the 20 x 20 cells holds, and the
// tile that painting currently lays down.

constexpr int GridSize = 20;
constexpr int CellSize = 25;

using TileCode = std::int32_t;

// The kinds of cell. The codes are what the map file carries, so they are
// not in palette order.
namespace Tile {
constexpr TileCode Empty = 0;
constexpr TileCode WhiteBlock = 1;
constexpr TileCode Crate = 2;
constexpr TileCode Brick = 3;
constexpr TileCode Water = 4;
constexpr TileCode StoneBlock = 5;
} // namespace Tile

// Indexed [column][row], column 0 at the left edge and row 0 at the top.
using MapGrid = std::array<std::array<TileCode, GridSize>, GridSize>;

// Turns a pixel coordinate into a cell index. C++'s '/' truncates toward
// zero, so -24..24 all give 0 and -25 gives -1, which the map file relies on.
constexpr std::int32_t cellIndex(std::int32_t pixel)
{
    return pixel / CellSize;
}

// Snaps a pixel coordinate to the cell step that holds it, by the same rule.
constexpr std::int32_t snapToCell(std::int32_t pixel)
{
    return cellIndex(pixel) * CellSize;
}

constexpr bool isOnGrid(std::int32_t column, std::int32_t row)
{
    return column >= 0 && column < GridSize && row >= 0 && row < GridSize;
}

class MapModel
{
public:
    void reset();
    void selectTile(TileCode code) { CurrentTile = code; }
    // Painting can reach past the map's edges; such cells are ignored.
    void setCell(std::int32_t column, std::int32_t row);
    TileCode readCell(std::int32_t column, std::int32_t row) const;

    TileCode currentTile() const { return CurrentTile; }
    const MapGrid &cells() const { return MapCells; }

private:
    MapGrid MapCells{};
    TileCode CurrentTile = Tile::Empty;
};
