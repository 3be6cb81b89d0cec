#include "MapCells.h"

#include "Unit1.h"

#include <string>

namespace {

// The palette's radio buttons carry the tiles' names for screen readers
// already, so a cell says what it holds in the same words.
const TRadioButton *paletteButton(const TForm1 &form, TileCode code)
{
    switch (code) {
    case Tile::WhiteBlock:
        return form.RadioButton1;
    case Tile::Brick:
        return form.RadioButton2;
    case Tile::Crate:
        return form.RadioButton3;
    case Tile::Water:
        return form.RadioButton4;
    case Tile::StoneBlock:
        return form.RadioButton5;
    default:
        return form.RadioButton6;
    }
}

// The middle of the cell, in the map's own pixels: where a hand aims.
int cellMiddle(int index)
{
    return index * CellSize + CellSize / 2;
}

const TShiftState LeftButton{TShiftStateFlag::ssLeft};

// A drag of the marker that ends over the cell: its own handler snaps it
// there, as it does for the pointer.
void dragMarkerTo(const TImage &map, TImage &marker, int column, int row)
{
    marker.MouseMove(LeftButton, map.Left() + cellMiddle(column) - marker.Left(),
                     map.Top() + cellMiddle(row) - marker.Top());
}

} // namespace

std::optional<MapCell> markerCell(const TImage &map, const TImage &marker)
{
    const int left = marker.Left() - map.Left();
    const int top = marker.Top() - map.Top();
    if (left < 0 || top < 0 || !isOnGrid(cellIndex(left), cellIndex(top)))
        return std::nullopt;
    return MapCell{cellIndex(left), cellIndex(top)};
}

AccessibleCells mapCells(TForm1 &form)
{
    AccessibleCells cells;
    cells.Columns = GridSize;
    cells.Rows = GridSize;
    cells.Name = [&form](int column, int row) {
        std::string name = paletteButton(form, Map.readCell(column, row))->AccessibleName();
        const MapCell here{column, row};
        if (markerCell(*form.Image1, *form.Image9) == here)
            name += ", tank";
        if (markerCell(*form.Image1, *form.Image8) == here)
            name += ", flag";
        return name;
    };
    // Counted from 1, as people count, and as screen readers say a table
    // cell's row and column.
    cells.Description = [](int column, int row) {
        return "column " + std::to_string(column + 1) + ", row " + std::to_string(row + 1);
    };
    cells.Actions = {
        {"Paint", "Paint with the selected tile",
         [&form](int column, int row) {
             // A pointer moving over the cell with the left button held.
             form.Image1->MouseMove(LeftButton, cellMiddle(column), cellMiddle(row));
         }},
        {"Put tank", "Put the tank here",
         [&form](int column, int row) {
             dragMarkerTo(*form.Image1, *form.Image9, column, row);
         }},
        {"Put flag", "Put the flag here",
         [&form](int column, int row) {
             dragMarkerTo(*form.Image1, *form.Image8, column, row);
         }},
    };
    return cells;
}
