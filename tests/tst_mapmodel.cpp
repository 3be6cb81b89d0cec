#include "MapModel.h"

#include <QTest>

#include <array>
#include <climits>
#include <cstddef>

class tst_MapModel : public QObject
{
    Q_OBJECT

private slots:
    void resetEmptiesEveryCellAndSelectsWhiteBlock();
    void setCellOffTheGridChangesNothing_data();
    void setCellOffTheGridChangesNothing();
    void setCellKeepsTheLastCode();
    void selectTileChangesNoCell();
};

void tst_MapModel::resetEmptiesEveryCellAndSelectsWhiteBlock()
{
    MapModel model;
    model.selectTile(Tile::Water);
    model.setCell(3, 4);
    model.reset();
    QCOMPARE(model.cells(), MapGrid{});
    QCOMPARE(model.currentTile(), Tile::WhiteBlock);
}

void tst_MapModel::setCellOffTheGridChangesNothing_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("column -1") << -1 << 0;
    QTest::newRow("row -1") << 0 << -1;
    QTest::newRow("column 20") << 20 << 19;
    QTest::newRow("row 20") << 19 << 20;
    // The cells are stored column after column, so a row bound one too wide
    // writes into the next or the previous column, where the grid's check
    // sees it. Row 20 of the last column lands on the current tile, which
    // holds the written code already.
    QTest::newRow("row 20 of column 0: onto column 1's first cell") << 0 << 20;
    QTest::newRow("row -1 of column 1: onto column 0's last cell") << 1 << -1;
    QTest::newRow("int32 min") << INT_MIN << INT_MIN;
    QTest::newRow("int32 max") << INT_MAX << INT_MAX;
    QTest::newRow("max column, valid row") << INT_MAX << 0;
    QTest::newRow("valid column, min row") << 0 << INT_MIN;
}

void tst_MapModel::setCellOffTheGridChangesNothing()
{
    QFETCH(int, column);
    QFETCH(int, row);
    // A column of guards on each side of the model: a stray write one column
    // before or after the grid lands in one of them, not in the stack.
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

    guarded.model.setCell(column, row);

    QCOMPARE(guarded.model.cells(), before);
    QCOMPARE(guarded.model.currentTile(), Tile::Brick);
    QCOMPARE(guarded.before, untouched);
    QCOMPARE(guarded.after, untouched);
    QCOMPARE(guarded.model.readCell(column, row), Tile::Empty);
}

void tst_MapModel::setCellKeepsTheLastCode()
{
    MapModel model;
    model.reset();
    model.selectTile(Tile::Crate);
    model.setCell(7, 2);
    model.selectTile(Tile::StoneBlock);
    model.setCell(7, 2);
    QCOMPARE(model.readCell(7, 2), Tile::StoneBlock);
    model.selectTile(Tile::Empty);
    model.setCell(7, 2);
    QCOMPARE(model.cells(), MapGrid{});
}

void tst_MapModel::selectTileChangesNoCell()
{
    MapModel model;
    model.reset();
    model.setCell(0, 19);
    const MapGrid before = model.cells();
    for (TileCode code :
         {Tile::Empty, Tile::WhiteBlock, Tile::Crate, Tile::Brick, Tile::Water, Tile::StoneBlock})
        model.selectTile(code);
    QCOMPARE(model.cells(), before);
    QCOMPARE(model.readCell(0, 19), Tile::WhiteBlock);
}

QTEST_APPLESS_MAIN(tst_MapModel)
#include "tst_mapmodel.moc"
