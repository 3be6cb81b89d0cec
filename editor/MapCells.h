#pragma once

#include "AccessibleCells.h"
#include "MapModel.h"

#include <functional>
#include <optional>
#include <string>

class TImage;

// The map as a screen reader reads it: a table of its 20 x 20 cells, each
// named by what it holds in the palette's own words, and acting through the
// very handlers that the pointer raises. The tank and the flag can be picked
// up by their own action and put down by a cell's first one.
// What the map's cells are read from and act on: the map's picture, the two
// markers, the document, and the palette's word for each tile.
struct MapParts
{
    TImage &map;
    TImage &tank;
    TImage &flag;
    const MapModel &model;
    std::function<std::string(TileCode)> tileName;
};
void makeMapAccessible(const MapParts &parts);

struct MapCell
{
    int column;
    int row;
    friend bool operator==(const MapCell &, const MapCell &) = default;
};

// The map cell under the marker's top-left corner, which is also the cell
// that the map file gives for it; none while it lies beside the map.
std::optional<MapCell> markerCell(const TImage &map, const TImage &marker);
