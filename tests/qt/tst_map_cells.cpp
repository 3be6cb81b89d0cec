#include "EditorFixture.h"
#include "MapModel.h"
#include "QtAccessibleImage.h"
#include "TApplication.h"

#include <QAccessible>
#include <QFile>
#include <QtTest>

namespace {

// One thing the user does on the map: paint a cell with a palette row's
// tile, or put the tank or the flag on a cell. A screen reader puts a marker
// by a cell's own action for it, or picks it up and puts it down with the
// cell's first action; the pointer drags it either way.
struct MapMove
{
    enum Kind { Paint, Tank, Flag, TankPickedUp, FlagPickedUp } kind;
    int column;
    int row;
    // For Paint: the palette row to choose first, 1 to 6.
    int paletteRow = 0;
};
using MapMoves = QList<MapMove>;
// Cells by column and row, and what each is called.
using CellNames = QHash<QPoint, QString>;

MapMove paint(int paletteRow, int column, int row)
{
    return {MapMove::Paint, column, row, paletteRow};
}
MapMove tank(int column, int row)
{
    return {MapMove::Tank, column, row};
}
MapMove flag(int column, int row)
{
    return {MapMove::Flag, column, row};
}
MapMove tankPickedUp(int column, int row)
{
    return {MapMove::TankPickedUp, column, row};
}
MapMove flagPickedUp(int column, int row)
{
    return {MapMove::FlagPickedUp, column, row};
}

// The middle of a cell in the window's client pixels; the map lies at 0,0.
QPoint cellMiddle(int column, int row)
{
    return {column * CellSize + CellSize / 2, row * CellSize + CellSize / 2};
}

// What the window holds: the model, the map's pixels, both markers' places
// and the file that "Save" writes.
struct Snapshot
{
    MapGrid cells;
    QImage picture;
    QRect tank;
    QRect flag;
    QByteArray file;
};

const QStringList PressWords = {"click", "press", "jump", "open", "activate"};

} // namespace

Q_DECLARE_METATYPE(MapMoves)
Q_DECLARE_METATYPE(CellNames)

// The map as a screen reader meets it: a table of 20 x 20 cells that say
// what they hold and where, and whose actions paint and place the markers
// through the same handlers as the pointer.
class TestMapCells : public EditorFixture
{
    Q_OBJECT

private slots:
    void mapIsATableOfTwentyByTwenty();
    void noCellObjectUntilAskedFor();
    void childIndexCellAndCoordinatesAgree();
    void cellsLieOnTheirPlaceOnScreen_data();
    void cellsLieOnTheirPlaceOnScreen();
    void cellsHideWithTheMap();
    void cellsOfferPaintAndMarkerActions();
    void cellNamesSayWhatTheyHold_data();
    void cellNamesSayWhatTheyHold();
    void actionsDoWhatThePointerDoes_data();
    void actionsDoWhatThePointerDoes();
    void aMarkerIsPickedUpByItsOwnAction();

private:
    QAccessibleInterface *map() const
    {
        return QAccessible::queryAccessibleInterface(qtWidget(*form->Image1));
    }
    QAccessibleTableInterface *table() const { return map()->tableInterface(); }
    QAccessibleInterface *accessible(const TControl *control) const
    {
        return QAccessible::queryAccessibleInterface(qtWidget(*control));
    }
    void byPointer(const MapMove &move);
    void byAction(const MapMove &move);
    Snapshot snapshotAfterSave();
};

void TestMapCells::byPointer(const MapMove &move)
{
    QWidget *marker = nullptr;
    switch (move.kind) {
    case MapMove::Paint: {
        click(component<TRadioButton>(QStringLiteral("RadioButton%1").arg(move.paletteRow)));
        // A press alone paints nothing; the move within the cell does.
        const QPoint to = cellMiddle(move.column, move.row);
        QTest::mousePress(window(), Qt::LeftButton, {}, to - QPoint(1, 1));
        QTest::mouseEvent(QTest::MouseMove, window(), Qt::NoButton, {}, to);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, to);
        return;
    }
    case MapMove::Tank:
    case MapMove::TankPickedUp:
        marker = qtWidget(*form->Image9);
        break;
    case MapMove::Flag:
    case MapMove::FlagPickedUp:
        marker = qtWidget(*form->Image8);
        break;
    }
    const QPoint to = cellMiddle(move.column, move.row);
    QTest::mousePress(window(), Qt::LeftButton, {}, marker->geometry().center());
    QTest::mouseEvent(QTest::MouseMove, window(), Qt::NoButton, {}, to);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, to);
}

void TestMapCells::byAction(const MapMove &move)
{
    if (move.kind == MapMove::Paint)
        click(component<TRadioButton>(QStringLiteral("RadioButton%1").arg(move.paletteRow)));
    QAccessibleInterface *cell = table()->cellAt(move.row, move.column);
    QVERIFY(cell);
    const QStringList names = cell->actionInterface()->actionNames();
    QCOMPARE(names.size(), 3);
    switch (move.kind) {
    case MapMove::Paint:
        cell->actionInterface()->doAction(names[0]);
        break;
    case MapMove::Tank:
        cell->actionInterface()->doAction(names[1]);
        break;
    case MapMove::Flag:
        cell->actionInterface()->doAction(names[2]);
        break;
    case MapMove::TankPickedUp:
    case MapMove::FlagPickedUp: {
        TImage *marker = move.kind == MapMove::TankPickedUp ? form->Image9 : form->Image8;
        accessible(marker)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        cell->actionInterface()->doAction(names[0]);
        break;
    }
    }
}

Snapshot TestMapCells::snapshotAfterSave()
{
    click(form->SpeedButton1);
    return {Map.cells(), qtImage(form->Image1->Picture()->Image()).copy(),
            qtWidget(*form->Image9)->geometry(), qtWidget(*form->Image8)->geometry(),
            readMapFile()};
}

void TestMapCells::mapIsATableOfTwentyByTwenty()
{
    QCOMPARE(map()->role(), QAccessible::Table);
    QCOMPARE(map()->text(QAccessible::Name), QStringLiteral("Map"));
    QVERIFY(table());
    QCOMPARE(table()->columnCount(), GridSize);
    QCOMPARE(table()->rowCount(), GridSize);
    QCOMPARE(map()->childCount(), GridSize * GridSize);
    // The markers stay pictures beside it.
    for (const TImage *marker : {form->Image8, form->Image9}) {
        QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(qtWidget(*marker));
        QCOMPARE(picture->role(), QAccessible::Graphic);
        QCOMPARE(picture->tableInterface(), nullptr);
        QCOMPARE(picture->childCount(), 0);
    }
}

void TestMapCells::noCellObjectUntilAskedFor()
{
    // What a screen reader reads when the window appears: every control's
    // role, name, state and number of children.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(formWidget());
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *control = window->child(i);
        control->role();
        control->text(QAccessible::Name);
        control->state();
        control->childCount();
    }
    QCOMPARE(accessibleCellObjectCount(), 0);

    QAccessibleInterface *asked = map()->child(5 * GridSize + 7);
    QVERIFY(asked);
    QCOMPARE(accessibleCellObjectCount(), 1);
    // Kept, not made again, however it is asked for.
    QCOMPARE(map()->child(5 * GridSize + 7), asked);
    QCOMPARE(table()->cellAt(5, 7), asked);
    const QPoint middle = asked->rect().center();
    QCOMPARE(map()->childAt(middle.x(), middle.y()), asked);
    QCOMPARE(accessibleCellObjectCount(), 1);

    const QAccessible::Id id = QAccessible::uniqueId(asked);
    QCOMPARE(QAccessible::accessibleInterface(id), asked);
    // They go with the window.
    form.reset();
    QCOMPARE(accessibleCellObjectCount(), 0);
    QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
}

// AT-SPI readers turn a cell's index among the children back into its row
// and column through the table, so every path to a cell must agree.
void TestMapCells::childIndexCellAndCoordinatesAgree()
{
    QAccessibleInterface *mapInterface = map();
    QAccessibleTableInterface *cells = table();
    for (int index = 0; index < GridSize * GridSize; ++index) {
        const int row = index / GridSize;
        const int column = index % GridSize;
        QAccessibleInterface *cell = mapInterface->child(index);
        QVERIFY2(cell, qPrintable(QString::number(index)));
        QCOMPARE(cells->cellAt(row, column), cell);
        QCOMPARE(mapInterface->indexOfChild(cell), index);
        QCOMPARE(cell->parent(), mapInterface);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QAccessibleTableCellInterface *place = cell->tableCellInterface();
        QVERIFY(place);
        QCOMPARE(place->rowIndex(), row);
        QCOMPARE(place->columnIndex(), column);
        QCOMPARE(place->rowExtent(), 1);
        QCOMPARE(place->columnExtent(), 1);
        QCOMPARE(place->table(), mapInterface);
        QCOMPARE(cell->text(QAccessible::Description),
                 QStringLiteral("column %1, row %2").arg(column + 1).arg(row + 1));
        QVERIFY(!cell->state().invisible);
        QCOMPARE(cell->childCount(), 0);
    }
    QCOMPARE(accessibleCellObjectCount(), GridSize * GridSize);
    QCOMPARE(mapInterface->child(-1), nullptr);
    QCOMPARE(mapInterface->child(GridSize * GridSize), nullptr);
    QCOMPARE(cells->cellAt(GridSize, 0), nullptr);
    QCOMPARE(cells->cellAt(0, -1), nullptr);
    // Something that is not one of its cells has no index in it.
    QCOMPARE(mapInterface->indexOfChild(QAccessible::queryAccessibleInterface(formWidget())), -1);
}

void TestMapCells::cellsLieOnTheirPlaceOnScreen_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("top left") << 0 << 0;
    QTest::newRow("top right") << 19 << 0;
    QTest::newRow("bottom left") << 0 << 19;
    QTest::newRow("bottom right") << 19 << 19;
    QTest::newRow("column 8, row 4") << 7 << 3;
}

void TestMapCells::cellsLieOnTheirPlaceOnScreen()
{
    QFETCH(int, column);
    QFETCH(int, row);

    QWidget *mapWidget = qtWidget(*form->Image1);
    const QRect mapOnScreen(mapWidget->mapToGlobal(QPoint(0, 0)), mapWidget->size());
    QCOMPARE(map()->rect(), mapOnScreen);
    QAccessibleInterface *cell = table()->cellAt(row, column);
    const QRect expected(mapOnScreen.topLeft() + QPoint(column * CellSize, row * CellSize),
                         QSize(CellSize, CellSize));
    QCOMPARE(cell->rect(), expected);
    // A screen reader's look at a point finds the cell there.
    for (const QPoint &at : {expected.topLeft(), expected.center(), expected.bottomRight()})
        QCOMPARE(map()->childAt(at.x(), at.y()), cell);
}

// A screen reader's review leaves out what is hidden; a hidden map must not
// leave its cells behind in it.
void TestMapCells::cellsHideWithTheMap()
{
    QAccessibleInterface *madeBefore = table()->cellAt(3, 4);
    QWidget *mapWidget = qtWidget(*form->Image1);
    mapWidget->hide();
    QVERIFY(map()->state().invisible);
    for (QAccessibleInterface *cell : {madeBefore, table()->cellAt(19, 19)})
        QVERIFY(cell->state().invisible);
    mapWidget->show();
    QVERIFY(!map()->state().invisible);
    for (QAccessibleInterface *cell : {madeBefore, table()->cellAt(19, 19)})
        QVERIFY(!cell->state().invisible);
}

void TestMapCells::cellsOfferPaintAndMarkerActions()
{
    const QList<QPair<QString, QString>> expected = {
        {QAccessibleActionInterface::pressAction(), "Paint with the selected tile"},
        {"Put tank", "Put the tank here"},
        {"Put flag", "Put the flag here"},
    };
    for (const QPoint &at : {QPoint(0, 0), QPoint(19, 19), QPoint(4, 11)}) {
        QAccessibleActionInterface *actions = table()->cellAt(at.y(), at.x())->actionInterface();
        QVERIFY(actions);
        QList<QPair<QString, QString>> offered;
        for (const QString &name : actions->actionNames()) {
            offered.append({name, actions->localizedActionDescription(name)});
            QVERIFY(actions->keyBindingsForAction(name).isEmpty());
        }
        QCOMPARE(offered, expected);
    }
    // Only the first may read as a press to a screen reader, which runs the
    // first action it finds under such a name.
    for (qsizetype i = 1; i < expected.size(); ++i) {
        const QString word = expected[i].first.toLower().remove(u' ').remove(u'-');
        QVERIFY2(!PressWords.contains(word), qPrintable(word));
    }
}

void TestMapCells::cellNamesSayWhatTheyHold_data()
{
    QTest::addColumn<bool>("throughActions");
    QTest::addColumn<MapMoves>("moves");
    QTest::addColumn<CellNames>("named");
    // Each case twice: by the pointer, and by the cells' own actions.
    const auto newCase = [](const char *what, const MapMoves &moves, const CellNames &named) {
        for (bool throughActions : {false, true}) {
            QTest::addRow("%s, %s", what, throughActions ? "by actions" : "by pointer")
                << throughActions << moves << named;
        }
    };

    newCase("an empty map", MapMoves{}, CellNames{});
    newCase("a Brick stroke", MapMoves{paint(2, 4, 2)}, CellNames{{{4, 2}, "Brick"}});
    newCase("every tile of the palette",
            MapMoves{paint(1, 0, 0), paint(2, 1, 0), paint(3, 2, 0), paint(4, 3, 0), paint(5, 4, 0),
                     paint(2, 5, 0), paint(6, 5, 0)},
            CellNames{{{0, 0}, "White block"},
                      {{1, 0}, "Brick"},
                      {{2, 0}, "Crate"},
                      {{3, 0}, "Water"},
                      {{4, 0}, "Stone block"}});
    newCase("the tank on Stone block in the corner", MapMoves{paint(5, 19, 19), tank(19, 19)},
            CellNames{{{19, 19}, "Stone block, tank"}});
    newCase("the flag on an empty cell, the tank on White block",
            MapMoves{paint(1, 9, 9), tank(9, 9), flag(0, 19)},
            CellNames{{{9, 9}, "White block, tank"}, {{0, 19}, "Empty, flag"}});
    newCase("both markers on one cell", MapMoves{flag(3, 3), tank(3, 3)},
            CellNames{{{3, 3}, "Empty, tank, flag"}});
    newCase("the tank moved on leaves its cell bare", MapMoves{tank(6, 6), tank(7, 6)},
            CellNames{{{7, 6}, "Empty, tank"}});
    newCase("both markers picked up and put down, one then the other",
            MapMoves{paint(4, 2, 2), tankPickedUp(2, 2), flagPickedUp(17, 3), tankPickedUp(2, 3)},
            CellNames{{{2, 2}, "Water"}, {{17, 3}, "Empty, flag"}, {{2, 3}, "Empty, tank"}});
}

// Every cell, not only the ones changed: a name that went stale anywhere is
// a map that the screen reader tells wrong.
void TestMapCells::cellNamesSayWhatTheyHold()
{
    QFETCH(bool, throughActions);
    QFETCH(MapMoves, moves);
    QFETCH(CellNames, named);

    for (const MapMove &move : moves) {
        if (throughActions)
            byAction(move);
        else
            byPointer(move);
    }
    for (int row = 0; row < GridSize; ++row) {
        for (int column = 0; column < GridSize; ++column) {
            const QString name = table()->cellAt(row, column)->text(QAccessible::Name);
            QCOMPARE(name, named.value({column, row}, QStringLiteral("Empty")));
        }
    }
}

void TestMapCells::actionsDoWhatThePointerDoes_data()
{
    QTest::addColumn<MapMoves>("moves");
    QTest::newRow("Brick on one cell") << MapMoves{paint(2, 7, 3)};
    QTest::newRow("two tiles in opposite corners") << MapMoves{paint(4, 0, 0), paint(5, 19, 19)};
    QTest::newRow("the same cell painted twice") << MapMoves{paint(3, 10, 4), paint(6, 10, 4)};
    QTest::newRow("the tank and the flag on chosen cells") << MapMoves{tank(5, 6), flag(0, 19)};
    QTest::newRow("the tank onto a painted cell, the flag beside it")
        << MapMoves{paint(3, 12, 12), tank(12, 12), flag(13, 12)};
    QTest::newRow("cells painted beside the tank")
        << MapMoves{tank(8, 8), paint(2, 8, 7), paint(4, 9, 8)};
    QTest::newRow("the tank moved twice, to the edges") << MapMoves{tank(2, 19), tank(19, 0)};
    QTest::newRow("both markers picked up, then put down on chosen cells")
        << MapMoves{tankPickedUp(5, 6), flagPickedUp(0, 19)};
    QTest::newRow("a marker put down, then a cell painted by the same action")
        << MapMoves{flagPickedUp(11, 11), paint(5, 12, 11), tankPickedUp(19, 19), paint(2, 0, 0)};
    QTest::newRow("two maps' worth of moves, then saved")
        << MapMoves{paint(2, 1, 1), paint(3, 2, 1), tank(1, 2), flag(2, 2), paint(5, 18, 17)};
}

// The same moves by pointer in one window and by the cells' actions in a
// fresh one: the model, the picture, the markers and the saved file match.
void TestMapCells::actionsDoWhatThePointerDoes()
{
    QFETCH(MapMoves, moves);

    for (const MapMove &move : moves)
        byPointer(move);
    const Snapshot pointer = snapshotAfterSave();
    QVERIFY(pointer.file != "<no file>");

    restart();
    QVERIFY(Map.cells() == MapGrid{});
    for (const MapMove &move : moves) {
        byAction(move);
        if (QTest::currentTestFailed())
            return;
    }
    const Snapshot actions = snapshotAfterSave();

    QVERIFY(actions.cells == pointer.cells);
    QCOMPARE(actions.picture, pointer.picture);
    QCOMPARE(actions.tank, pointer.tank);
    QCOMPARE(actions.flag, pointer.flag);
    QCOMPARE(actions.file, pointer.file);
}

// Picking up is a state of the screen reader's actions alone: what each
// action says it will do, and the markers' names, follow it, and picking up
// again puts nothing anywhere.
void TestMapCells::aMarkerIsPickedUpByItsOwnAction()
{
    QAccessibleInterface *tankObject = accessible(form->Image9);
    QAccessibleInterface *flagObject = accessible(form->Image8);
    QAccessibleActionInterface *cellActions = table()->cellAt(4, 3)->actionInterface();
    const QString press = QAccessibleActionInterface::pressAction();
    const auto description = [&](QAccessibleInterface *object) {
        return object->actionInterface()->localizedActionDescription(press);
    };
    QCOMPARE(tankObject->actionInterface()->actionNames(), QStringList{press});
    QCOMPARE(flagObject->actionInterface()->actionNames(), QStringList{press});

    struct Expected
    {
        QString tankName, flagName, tankAction, flagAction, cellAction;
    };
    const auto check = [&](const Expected &expected) {
        QCOMPARE(tankObject->text(QAccessible::Name), expected.tankName);
        QCOMPARE(flagObject->text(QAccessible::Name), expected.flagName);
        QCOMPARE(description(tankObject), expected.tankAction);
        QCOMPARE(description(flagObject), expected.flagAction);
        QCOMPARE(cellActions->localizedActionDescription(press), expected.cellAction);
    };
    const QString pickTank = "Pick up the tank; the next cell you press gets it";
    const QString pickFlag = "Pick up the flag; the next cell you press gets it";
    const QRect tankAtStart = qtWidget(*form->Image9)->geometry();
    const QRect flagAtStart = qtWidget(*form->Image8)->geometry();

    check({"Tank", "Flag", pickTank, pickFlag, "Paint with the selected tile"});
    tankObject->actionInterface()->doAction(press);
    check({"Tank, picked up", "Flag", "Keep the tank where it is", pickFlag, "Put the tank here"});
    // One marker is held at a time.
    flagObject->actionInterface()->doAction(press);
    check({"Tank", "Flag, picked up", pickTank, "Keep the flag where it is", "Put the flag here"});
    flagObject->actionInterface()->doAction(press);
    check({"Tank", "Flag", pickTank, pickFlag, "Paint with the selected tile"});
    QCOMPARE(qtWidget(*form->Image9)->geometry(), tankAtStart);
    QCOMPARE(qtWidget(*form->Image8)->geometry(), flagAtStart);

    // Put down by the cell's first action, which paints again afterwards.
    tankObject->actionInterface()->doAction(press);
    cellActions->doAction(press);
    check({"Tank", "Flag", pickTank, pickFlag, "Paint with the selected tile"});
    QCOMPARE(qtWidget(*form->Image9)->geometry().topLeft(), QPoint(3 * CellSize, 4 * CellSize));
    QCOMPARE(Map.readCell(3, 4), Tile::Empty);
    cellActions->doAction(press);
    QCOMPARE(Map.readCell(3, 4), Map.currentTile());
    QVERIFY(Map.currentTile() != Tile::Empty);

    // A marker held and then put by a cell's own action for it is no longer
    // held.
    flagObject->actionInterface()->doAction(press);
    table()->cellAt(0, 0)->actionInterface()->doAction(QStringLiteral("Put flag"));
    check({"Tank", "Flag", pickTank, pickFlag, "Paint with the selected tile"});
    QCOMPARE(qtWidget(*form->Image8)->geometry().topLeft(), QPoint(0, 0));
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TestMapCells test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_map_cells.moc"
