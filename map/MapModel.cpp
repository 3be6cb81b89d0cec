/*
 * Guards the cell grid: a write off the map does nothing and a read there gives the empty tile.
 */
#include "MapModel.h"

void MapModel::reset()
{
    MapCells = {};
    CurrentTile = Tile::WhiteBlock;
}

void MapModel::setCell(std::int32_t column, std::int32_t row)
{
    if (isOnGrid(column, row))
        MapCells[column][row] = CurrentTile;
}

TileCode MapModel::readCell(std::int32_t column, std::int32_t row) const
{
    return isOnGrid(column, row) ? MapCells[column][row] : Tile::Empty;
}
