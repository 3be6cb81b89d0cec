#include "MapModel.h"

#include <QTest>

#include <climits>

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
    model.selectTile(Water);
    model.setCell(3, 4);
    model.reset();
    QCOMPARE(model.cells(), MapGrid{});
    QCOMPARE(model.currentTile(), WhiteBlock);
}

void tst_MapModel::setCellOffTheGridChangesNothing_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("column -1") << -1 << 0;
    QTest::newRow("row -1") << 0 << -1;
    QTest::newRow("column 20") << 20 << 19;
    QTest::newRow("row 20") << 19 << 20;
    QTest::newRow("int32 min") << INT_MIN << INT_MIN;
    QTest::newRow("int32 max") << INT_MAX << INT_MAX;
    QTest::newRow("max column, valid row") << INT_MAX << 0;
    QTest::newRow("valid column, min row") << 0 << INT_MIN;
}

void tst_MapModel::setCellOffTheGridChangesNothing()
{
    QFETCH(int, column);
    QFETCH(int, row);
    // Neighbouring memory is part of the object too: a stray write past the
    // grid would land in CurrentTile or the sentinel below.
    struct Guarded
    {
        MapModel model;
        TileCode sentinel = 0x5a5a5a5a;
    } guarded;
    guarded.model.reset();
    guarded.model.selectTile(Brick);
    const MapGrid before = guarded.model.cells();

    guarded.model.setCell(column, row);

    QCOMPARE(guarded.model.cells(), before);
    QCOMPARE(guarded.model.currentTile(), Brick);
    QCOMPARE(guarded.sentinel, 0x5a5a5a5a);
    QCOMPARE(guarded.model.readCell(column, row), Empty);
}

void tst_MapModel::setCellKeepsTheLastCode()
{
    MapModel model;
    model.reset();
    model.selectTile(Crate);
    model.setCell(7, 2);
    model.selectTile(StoneBlock);
    model.setCell(7, 2);
    QCOMPARE(model.readCell(7, 2), StoneBlock);
    model.selectTile(Empty);
    model.setCell(7, 2);
    QCOMPARE(model.cells(), MapGrid{});
}

void tst_MapModel::selectTileChangesNoCell()
{
    MapModel model;
    model.reset();
    model.setCell(0, 19);
    const MapGrid before = model.cells();
    for (TileCode code : {Empty, WhiteBlock, Crate, Brick, Water, StoneBlock})
        model.selectTile(code);
    QCOMPARE(model.cells(), before);
    QCOMPARE(model.readCell(0, 19), WhiteBlock);
}

QTEST_APPLESS_MAIN(tst_MapModel)
#include "tst_mapmodel.moc"
