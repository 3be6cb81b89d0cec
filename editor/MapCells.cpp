#include "MapCells.h"

#include "TImage.h"

#include <memory>
#include <string>
#include <vector>

namespace {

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

void makeMapAccessible(const MapParts &parts)
{
    TImage &map = parts.map;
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
    pickUp->markers = {{&parts.tank, parts.tank.AccessibleName(), "tank"},
                       {&parts.flag, parts.flag.AccessibleName(), "flag"}};
    const Marker &tankMarker = pickUp->markers[0];
    const Marker &flagMarker = pickUp->markers[1];

    AccessibleCells cells;
    cells.Columns = GridSize;
    cells.Rows = GridSize;
    // A cell says what it holds in the palette's own words.
    cells.Name = [&map, &tank = parts.tank, &flag = parts.flag, &model = parts.model,
                  tileName = parts.tileName](int column, int row) {
        std::string name = tileName(model.readCell(column, row));
        const MapCell here{column, row};
        if (markerCell(map, tank) == here)
            name += ", tank";
        if (markerCell(map, flag) == here)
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
         [&map, pickUp](int column, int row) {
             if (pickUp->held) {
                 pickUp->put(map, *pickUp->held, column, row);
                 return;
             }
             // A pointer moving over the cell with the left button held.
             map.MouseMove(LeftButton, cellMiddle(column), cellMiddle(row));
         },
         [pickUp] {
             return pickUp->held ? "Put the " + pickUp->held->word + " here" : std::string("Paint");
         }},
        {"Put tank", [] { return std::string("Put the tank here"); },
         [&map, pickUp, &tankMarker](int column, int row) {
             pickUp->put(map, tankMarker, column, row);
         }},
        {"Put flag", [] { return std::string("Put the flag here"); },
         [&map, pickUp, &flagMarker](int column, int row) {
             pickUp->put(map, flagMarker, column, row);
         }},
    };
    map.setAccessibleCells(std::move(cells));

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
