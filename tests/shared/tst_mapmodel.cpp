#include "MapModel.h"

#include <doctest/doctest.h>

#include <array>
#include <climits>
#include <cstddef>

TEST_CASE("reset empties every cell and selects the white block")
{
    MapModel model;
    model.selectTile(Tile::Water);
    model.setCell(3, 4);
    model.reset();
    CHECK(model.cells() == MapGrid{});
    CHECK(model.currentTile() == Tile::WhiteBlock);
}

TEST_CASE("setCell off the grid changes nothing")
{
    struct Case
    {
        const char *name;
        int column;
        int row;
    };
    const Case cases[] = {
        {"column -1", -1, 0},
        {"row -1", 0, -1},
        {"column 20", 20, 19},
        {"row 20", 19, 20},
        // The cells are stored column after column, so a row bound one too
        // wide writes into the next or the previous column, where the grid's
        // check sees it. Row 20 of the last column lands on the current tile,
        // which holds the written code already.
        {"row 20 of column 0: onto column 1's first cell", 0, 20},
        {"row -1 of column 1: onto column 0's last cell", 1, -1},
        {"int32 min", INT_MIN, INT_MIN},
        {"int32 max", INT_MAX, INT_MAX},
        {"max column, valid row", INT_MAX, 0},
        {"valid column, min row", 0, INT_MIN},
    };
    for (const Case &c : cases) {
        SUBCASE(c.name)
        {
            // A column of guards on each side of the model: a stray write one
            // column before or after the grid lands in one of them, not in the
            // stack.
            using Guard = std::array<TileCode, GridSize>;
            constexpr TileCode Untouched = 0x5a5a5a5a;
            struct Guarded
            {
                Guard before;
                MapModel model;
                Guard after;
            } guarded;
            static_assert(offsetof(Guarded, model) == sizeof(Guard));
            static_assert(offsetof(Guarded, after) == sizeof(Guard) + sizeof(MapModel));
            guarded.before.fill(Untouched);
            guarded.after.fill(Untouched);
            guarded.model.reset();
            guarded.model.selectTile(Tile::Brick);
            const MapGrid before = guarded.model.cells();
            Guard untouched;
            untouched.fill(Untouched);

            guarded.model.setCell(c.column, c.row);

            CHECK(guarded.model.cells() == before);
            CHECK(guarded.model.currentTile() == Tile::Brick);
            CHECK(guarded.before == untouched);
            CHECK(guarded.after == untouched);
            CHECK(guarded.model.readCell(c.column, c.row) == Tile::Empty);
        }
    }
}

TEST_CASE("setCell keeps the last code")
{
    MapModel model;
    model.reset();
    model.selectTile(Tile::Crate);
    model.setCell(7, 2);
    model.selectTile(Tile::StoneBlock);
    model.setCell(7, 2);
    CHECK(model.readCell(7, 2) == Tile::StoneBlock);
    model.selectTile(Tile::Empty);
    model.setCell(7, 2);
    CHECK(model.cells() == MapGrid{});
}

TEST_CASE("selectTile changes no cell")
{
    MapModel model;
    model.reset();
    model.setCell(0, 19);
    const MapGrid before = model.cells();
    for (TileCode code :
         {Tile::Empty, Tile::WhiteBlock, Tile::Crate, Tile::Brick, Tile::Water, Tile::StoneBlock})
        model.selectTile(code);
    CHECK(model.cells() == before);
    CHECK(model.readCell(0, 19) == Tile::WhiteBlock);
}
