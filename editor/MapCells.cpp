#include "MapCells.h"

#include "Unit1.h"

#include <memory>
#include <string>
#include <vector>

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

void makeMapAccessible(TForm1 &form)
{
    // The markers as a screen reader's commands reach them: MSAA and older
    // Orca run only a default action, so a marker is picked up by its own and
    // put down by the next cell's. Only these actions look at it; the pointer
    // never does.
    struct Marker
    {
        TImage *image;
        std::string name; // as the layout names it
        std::string word; // as a sentence says it
    };
    struct PickUp
    {
        std::vector<Marker> markers;
        const Marker *held = nullptr;

        void hold(const Marker *marker)
        {
            held = marker;
            for (const Marker &each : markers)
                each.image->setAccessibleName(&each == held ? each.name + ", picked up"
                                                            : each.name);
        }
        void put(const TImage &map, const Marker &marker, int column, int row)
        {
            if (held == &marker)
                hold(nullptr);
            dragMarkerTo(map, *marker.image, column, row);
        }
    };
    auto pickUp = std::make_shared<PickUp>();
    pickUp->markers = {{form.Image9, form.Image9->AccessibleName(), "tank"},
                       {form.Image8, form.Image8->AccessibleName(), "flag"}};
    const Marker &tankMarker = pickUp->markers[0];
    const Marker &flagMarker = pickUp->markers[1];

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
        {"Paint",
         [pickUp] {
             return pickUp->held ? "Put the " + pickUp->held->word + " here"
                                 : std::string("Paint with the selected tile");
         },
         [&form, pickUp](int column, int row) {
             if (pickUp->held) {
                 pickUp->put(*form.Image1, *pickUp->held, column, row);
                 return;
             }
             // A pointer moving over the cell with the left button held.
             form.Image1->MouseMove(LeftButton, cellMiddle(column), cellMiddle(row));
         },
         [pickUp] {
             return pickUp->held ? "Put the " + pickUp->held->word + " here" : std::string("Paint");
         }},
        {"Put tank", [] { return std::string("Put the tank here"); },
         [&form, pickUp, &tankMarker](int column, int row) {
             pickUp->put(*form.Image1, tankMarker, column, row);
         }},
        {"Put flag", [] { return std::string("Put the flag here"); },
         [&form, pickUp, &flagMarker](int column, int row) {
             pickUp->put(*form.Image1, flagMarker, column, row);
         }},
    };
    form.Image1->setAccessibleCells(std::move(cells));

    for (const Marker &marker : pickUp->markers) {
        marker.image->setAccessibleActions(
            {{"Pick up",
              [pickUp, &marker] {
                  return pickUp->held == &marker ? "Keep the " + marker.word + " where it is"
                                                 : "Pick up the " + marker.word +
                                                       "; the next cell you press "
                                                       "gets it";
              },
              [pickUp, &marker] {
                  pickUp->hold(pickUp->held == &marker ? nullptr : &marker);
              }}});
    }
}
