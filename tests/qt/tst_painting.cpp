/*
 * Sends scripted and random mouse input to the editor window and checks that the cell codes in
 * Map, the drawn map picture, the two markers and the saved file agree. A test row builds a Script
 * from press, move, release and drag. TestPainting::run plays it against the window, and the test
 * then compares the outcome with pictures and values worked out apart from the window. The shared
 * state is the fixture's form and the Map model, so expected "before" pictures must be taken ahead
 * of the script. Positions turn into cells by dividing by the cell size of 25 pixels, which most
 * expected values here rest on.
 */
#include "EditorFixture.h"
#include "MapModel.h"
#include "PaintSpy.h"
#include "Pictures.h"
#include "TApplication.h"

#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QtTest>

namespace {

// One thing the user's hand does. A press or release uses `button`; a move
// holds whatever buttons are down, with `modifiers` held on the keyboard.
struct Step
{
    enum Kind { Press, Move, Release } kind;
    QPoint at;
    Qt::KeyboardModifiers modifiers = {};
    // Read for presses and releases; for a move it keeps this default and run() ignores it.
    Qt::MouseButton button = Qt::LeftButton;
};
using Script = QList<Step>;

Step press(int x, int y, Qt::MouseButton button = Qt::LeftButton)
{
    return {Step::Press, {x, y}, {}, button};
}
Step move(int x, int y, Qt::KeyboardModifiers modifiers = {})
{
    return {Step::Move, {x, y}, modifiers};
}
Step release(int x, int y, Qt::MouseButton button = Qt::LeftButton)
{
    return {Step::Release, {x, y}, {}, button};
}
// A left-button drag from one point to another in a single movement.
Script drag(QPoint from, QPoint to)
{
    // With both points equal this is a click, which is how the tests choose a palette row. On the
    // map the single move paints just the cell under `to`, not the ones between.
    return {press(from.x(), from.y()), move(to.x(), to.y()), release(to.x(), to.y())};
}

// One cell a test expects to be painted, with zero-based column and row. Cells not named in a
// PaintedCells list are expected to be empty.
struct PaintedCell
{
    int column;
    int row;
    TileCode code;
};
using PaintedCells = QList<PaintedCell>;

// Starting places and centres of the controls, in client pixels.
constexpr QPoint TankGrip(514, 298);
// Both grips lie 10 pixels right of and below the marker's starting corner, (504, 288) for the
// tank and (504, 256) for the flag, so a press there hits a marker that has not moved yet.
constexpr QPoint FlagGrip(514, 266);
// Rows count from 1 and lie 40 pixels apart: row 3 is at y = 24 + 80 = 104. The row number is not
// the tile code; row 2 selects the brick, code 3, and row 6 selects Empty.
QPoint paletteRow(int row)
{
    return {520, 24 + 40 * (row - 1)};
}

// Brings pictures to one pixel format before they are compared, because QImage treats images of
// different formats as unequal. RGB32 also makes pixel() return full alpha, so results can be
// compared with qRgb values.
QImage asStored(const PixelImage &picture)
{
    return qtImage(picture).convertToFormat(QImage::Format_RGB32);
}

QImage tileImage(TileCode code)
{
    // Indexed by tile code, so the order must follow the codes: 1 is WhiteBlock and 3 is Brick.
    // The index is not checked and must lie in 0 to 5; the 6 that marks the flag in a saved file
    // has no entry.
    static const char *const names[] = {"Empty", "WhiteBlock", "Crate",
                                        "Brick", "Water",      "StoneBlock"};
    return asStored(builtInPicture(names[code]));
}

QImage cellOf(const QImage &map, int column, int row)
{
    return map.copy(column * CellSize, row * CellSize, CellSize, CellSize);
}

// The map as it must look for a model holding these cells, built from the
// pictures themselves rather than from the window.
QImage mapFor(const MapGrid &cells)
{
    QImage map = asStored(mapBackground());
    QPainter painter(&map);
    for (int column = 0; column < GridSize; ++column) {
        for (int row = 0; row < GridSize; ++row) {
            // An empty cell keeps the background already there, so painting with Empty has to
            // bring the background back for the window to match.
            if (cells[column][row] != Tile::Empty)
                painter.drawImage(column * CellSize, row * CellSize, tileImage(cells[column][row]));
        }
    }
    return map;
}

} // namespace

// Test data columns are stored by metatype, which addColumn and QFETCH rely on for these two list
// types. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Script)
Q_DECLARE_METATYPE(PaintedCells)

class TestPainting : public EditorFixture
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test. A slot with the same name plus _data runs first
    // and supplies the rows, and the test then runs once per row.
    void pointerScripts_data();
    void pointerScripts();
    void savedFileFollowsMarkers_data();
    void savedFileFollowsMarkers();
    void paintingWithEmptyRestoresFreshCell();
    void paintingRepaintsOnlyThatCell();
    void markersShowWhatLiesBeneathThroughWhite_data();
    void markersShowWhatLiesBeneathThroughWhite();
    void flagShowsControlsBeneathThroughWhite_data();
    void flagShowsControlsBeneathThroughWhite();
    void randomUseKeepsPictureModelAndFileInAgreement();

private:
    void expectWarningWhenOutside(QPoint at) const;
    // These helpers hand back a bool and a reason because QVERIFY2 returns only from the function
    // it stands in; the test itself has to do the check to stop at a failure.
    [[nodiscard]] bool run(const Script &script, QString &why);
    bool mapPictureMatchesModel(QString &why) const;
};

// Positions outside the window are the point of several cases; QTest warns
// about those right of or below it, so those warnings are expected.
void TestPainting::expectWarningWhenOutside(QPoint at) const
{
    // Has to match the cases where QTest really warns: an expected message that never comes fails
    // the test. Positions left of or above the window, such as x = -10, therefore expect nothing.
    if (at.x() >= window()->width() || at.y() >= window()->height())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("occurs outside target window"));
}

// Plays the steps in order and stops at the first unusable one. It releases nothing by itself, so
// a script without a release leaves the button down and the test looks at the state in mid-stroke.
bool TestPainting::run(const Script &script, QString &why)
{
    for (const Step &step : script) {
        // QTest takes the point (0, 0) to mean the window's centre.
        if (step.at.isNull()) {
            why = "(0, 0) is not a usable test position";
            return false;
        }
        // The expectation must be in place before the event that causes the warning.
        expectWarningWhenOutside(step.at);
        switch (step.kind) {
        case Step::Press:
            QTest::mousePress(window(), step.button, step.modifiers, step.at);
            break;
        case Step::Move:
            // A move names no button of its own; the buttons held come from the presses sent
            // earlier.
            QTest::mouseEvent(QTest::MouseMove, window(), Qt::NoButton, step.modifiers, step.at);
            break;
        case Step::Release:
            QTest::mouseRelease(window(), step.button, step.modifiers, step.at);
            break;
        }
    }
    return true;
}

// Compares cell by cell rather than the whole picture at once, so that `why` can name the first
// cell that differs, going down each column in turn.
bool TestPainting::mapPictureMatchesModel(QString &why) const
{
    const QImage expected = mapFor(Map.cells());
    const QImage actual = asStored(form->Image1->Picture()->Image());
    for (int column = 0; column < GridSize; ++column) {
        for (int row = 0; row < GridSize; ++row) {
            if (cellOf(actual, column, row) != cellOf(expected, column, row)) {
                why = QStringLiteral("cell %1,%2 (code %3) differs from its picture")
                          .arg(column)
                          .arg(row)
                          .arg(Map.readCell(column, row));
                return false;
            }
        }
    }
    return true;
}

void TestPainting::pointerScripts_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<PaintedCells>("painted");
    QTest::addColumn<QPoint>("tank");
    QTest::addColumn<QPoint>("flag");

    // The starting places are not multiples of 25. A marker snaps to the cell grid once it is
    // moved, so these values also show that it was never dragged.
    const QPoint tankHome(504, 288);
    const QPoint flagHome(504, 256);
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;

    // 10 / 25 is column 0 and 30 / 25 is column 1. The press cell stays empty because painting
    // happens on moves.
    QTest::newRow("press then a move paints only the cell moved to")
        << Script{press(10, 10), move(30, 10)} << PaintedCells{{1, 0, Tile::WhiteBlock}} << tankHome
        << flagHome;
    // The one move event carries just its end point, 130 / 25 = column 5, so columns 1 to 4 stay
    // empty.
    QTest::newRow("a fast move skips the cells it jumps over")
        << Script{press(10, 10), move(130, 10)} << PaintedCells{{5, 0, Tile::WhiteBlock}}
        << tankHome << flagHome;
    QTest::newRow("press and release alone paint nothing")
        << Script{press(10, 10), release(10, 10)} << PaintedCells{} << tankHome << flagHome;
    // Column 1 is passed with Shift down and stays empty; the next move, at 55 / 25 = column 2,
    // paints in the same stroke without a new press.
    QTest::newRow("Shift held paints nothing, letting go of it paints")
        << Script{press(10, 10), move(30, 10, shift), move(55, 10)}
        << PaintedCells{{2, 0, Tile::WhiteBlock}} << tankHome << flagHome;
    QTest::newRow("Ctrl or Alt held paints nothing")
        << Script{press(10, 10), move(30, 10, Qt::ControlModifier), move(55, 10, Qt::AltModifier)}
        << PaintedCells{} << tankHome << flagHome;
    QTest::newRow("left and right buttons together paint nothing")
        << Script{press(10, 10), press(10, 10, Qt::RightButton), move(30, 10)} << PaintedCells{}
        << tankHome << flagHome;
    QTest::newRow("right button alone paints nothing")
        << Script{press(10, 10, Qt::RightButton), move(30, 10)} << PaintedCells{} << tankHome
        << flagHome;
    QTest::newRow("moves after release paint nothing")
        << Script{press(10, 10), release(10, 10), move(30, 10)} << PaintedCells{} << tankHome
        << flagHome;
    QTest::newRow("third palette row stores and draws the crate")
        << (Script{press(paletteRow(3).x(), paletteRow(3).y()),
                   release(paletteRow(3).x(), paletteRow(3).y())} +
            Script{press(10, 10), move(60, 60)})
        << PaintedCells{{2, 2, Tile::Crate}} << tankHome << flagHome;
    QTest::newRow("second palette row paints the brick, code 3")
        << (drag(paletteRow(2), paletteRow(2)) + Script{press(10, 10), move(60, 35)})
        << PaintedCells{{2, 1, Tile::Brick}} << tankHome << flagHome;
    // Integer division rounds toward zero, so -10 / 25 is 0 and x from -24 to -1 still counts as
    // column 0.
    QTest::newRow("a stroke leaving to the left at x=-10 keeps painting column 0")
        << Script{press(30, 30), move(-10, 30), move(-10, 60)}
        << PaintedCells{{0, 1, Tile::WhiteBlock}, {0, 2, Tile::WhiteBlock}} << tankHome << flagHome;
    // -25 / 25 and -40 / 25 both give row -1, which is off the map.
    QTest::newRow("25 pixels past the top edge paints nothing")
        << Script{press(30, 30), move(30, -25), move(60, -40)} << PaintedCells{} << tankHome
        << flagHome;
    // The valid indexes are 0 to 19. The moves give column 20, then row 20, then 28 for both.
    QTest::newRow("past the right and bottom edges paints nothing")
        << Script{press(480, 480), move(500, 480), move(480, 500), move(700, 700)} << PaintedCells{}
        << tankHome << flagHome;
    // 499 / 25 = 19 is the last cell. At x = 520 the pointer is in column 20 and paints nothing,
    // yet the stroke lives on and paints column 18 when it comes back.
    QTest::newRow("a stroke reaches the last cell and goes on across the palette")
        << Script{press(480, 480), move(499, 499), move(520, 24), move(450, 499)}
        << PaintedCells{{19, 19, Tile::WhiteBlock}, {18, 19, Tile::WhiteBlock}} << tankHome
        << flagHome;
    // What lies under the press decides what the stroke does, even when the moves that follow are
    // over the map.
    QTest::newRow("a press on a palette picture never paints")
        << Script{press(548, 28), move(100, 100), move(110, 110)} << PaintedCells{} << tankHome
        << flagHome;
    // The brick chosen by the first click must still be the one painted after the click on the
    // picture at (548, 28).
    QTest::newRow("a click on a palette picture selects nothing")
        << (drag(paletteRow(2), paletteRow(2)) + drag({548, 28}, {548, 28}) +
            Script{press(10, 10), move(35, 10)})
        << PaintedCells{{1, 0, Tile::Brick}} << tankHome << flagHome;
    QTest::newRow("a press on a radio button never paints")
        << Script{press(520, 224), move(100, 100)} << PaintedCells{} << tankHome << flagHome;
    QTest::newRow("a press on the label or the form never paints")
        << Script{press(515, 350), move(100, 100), release(100, 100), press(570, 300),
                  move(100, 100)}
        << PaintedCells{} << tankHome << flagHome;
    // The marker's corner goes to the corner of the pointer's cell: 515 / 25 = 20 gives x = 500,
    // and 298 / 25 = 11 gives y = 275. A one-pixel move can thus shift it by much more.
    QTest::newRow("pressing the tank at 10,10 and moving one pixel puts it at 500,275")
        << Script{press(514, 298), move(515, 298)} << PaintedCells{} << QPoint(500, 275)
        << flagHome;
    // The press is 22 pixels into the tank, but that offset plays no part: (131, 170) is cell (5,
    // 6), so the tank lands at (125, 150).
    QTest::newRow("a marker follows the pointer's cell, not its grip")
        << Script{press(526, 310), move(130, 130), move(131, 170)} << PaintedCells{}
        << QPoint(125, 150) << flagHome;
    QTest::newRow("a press on a marker over the map moves the marker, not the paint")
        << (drag(TankGrip, {110, 110}) + Script{press(110, 110), move(160, 160)}) << PaintedCells{}
        << QPoint(150, 150) << flagHome;
    // The press at (60, 110) is on the bare map, so the map keeps the pointer and cell (4, 4) is
    // painted although the tank lies there.
    QTest::newRow("a stroke from the map paints on under a marker")
        << (drag(TankGrip, {110, 110}) + Script{press(60, 110), move(110, 110)})
        << PaintedCells{{4, 4, Tile::WhiteBlock}} << QPoint(100, 100) << flagHome;
    // Both markers end up at (100, 100) before the last press; just the tank moves on to (200,
    // 200).
    QTest::newRow("the tank lies above the flag and takes the press")
        << (drag(FlagGrip, {110, 110}) + drag(TankGrip, {110, 110}) +
            Script{press(110, 110), move(210, 210)})
        << PaintedCells{} << QPoint(200, 200) << QPoint(100, 100);
    // The tank at (500, 200) covers y up to 224, so the row 6 point (520, 224) is just inside it.
    // Press and move there must leave the tank where it is.
    QTest::newRow("radio buttons lie above a marker and take the press")
        << (drag(TankGrip, {510, 210}) + drag(paletteRow(6), paletteRow(6)) +
            Script{press(paletteRow(6).x(), paletteRow(6).y()), move(100, 100)})
        << PaintedCells{} << QPoint(500, 200) << flagHome;
    QTest::newRow("the edit field lies above a marker and takes the press")
        << (drag(FlagGrip, {520, 365}) + Script{press(520, 365), move(100, 100)}) << PaintedCells{}
        << tankHome << QPoint(500, 350);
    QTest::newRow("Ctrl held moves no marker")
        << Script{press(514, 298), move(100, 100, Qt::ControlModifier)} << PaintedCells{}
        << tankHome << flagHome;
    // -24 / 25 and -1 / 25 both round to 0, the same rule that keeps a stroke in column 0.
    QTest::newRow("a marker 1 to 24 pixels out of the window stops at 0")
        << Script{press(514, 298), move(-24, -1)} << PaintedCells{} << QPoint(0, 0) << flagHome;
    // -25 / 25 = -1 gives x = -25, and -60 / 25 = -2 gives y = -50. The position is not clamped to
    // the window.
    QTest::newRow("a marker 25 pixels out of the window goes to -25")
        << Script{press(514, 298), move(-25, -60)} << PaintedCells{} << QPoint(-25, -50)
        << flagHome;
    QTest::newRow("a marker goes beyond the right of the window")
        << Script{press(514, 266), move(700, 530)} << PaintedCells{} << tankHome
        << QPoint(700, 525);
    QTest::newRow("dragging the tank over painted cells keeps their codes")
        << (Script{press(60, 60), move(110, 110), release(110, 110)} +
            Script{press(514, 298), move(110, 110)})
        << PaintedCells{{4, 4, Tile::WhiteBlock}} << QPoint(100, 100) << flagHome;
}

void TestPainting::pointerScripts()
{
    QFETCH(Script, script);
    QFETCH(PaintedCells, painted);
    QFETCH(QPoint, tank);
    QFETCH(QPoint, flag);

    QString why;
    QVERIFY2(run(script, why), qPrintable(why));

    // Starts with code 0, Empty, in each cell, so the comparison also catches cells painted by
    // mistake.
    MapGrid expected{};
    for (const PaintedCell &cell : painted)
        expected[cell.column][cell.row] = cell.code;
    QCOMPARE(Map.cells(), expected);
    QVERIFY2(mapPictureMatchesModel(why), qPrintable(why));
    QCOMPARE(qtWidget(*form->Image9)->pos(), tank);
    QCOMPARE(qtWidget(*form->Image8)->pos(), flag);
}

// The file has one number per line, ended by CR LF: the count field's text, the tank's column and
// row, then three lines of code, column and row per painted cell, and last the flag as code 6 if
// it is on the map.
void TestPainting::savedFileFollowsMarkers_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<QByteArray>("file");

    // The unmoved tank at (504, 288) gives 504 / 25 = 20 and 288 / 25 = 11.
    QTest::newRow("markers never moved: tank at 20,11, no flag")
        << Script{} << QByteArray("20\r\n20\r\n11\r\n");
    QTest::newRow("flag with the pointer at 480,490 records 6, 19, 19")
        << drag(FlagGrip, {480, 490}) << QByteArray("20\r\n20\r\n11\r\n6\r\n19\r\n19\r\n");
    QTest::newRow("flag right of the map, from x=500, is not recorded")
        << drag(FlagGrip, {500, 100}) << QByteArray("20\r\n20\r\n11\r\n");
    // The tank is written even when it is off the map: it sits at x = -25, which gives column -1,
    // and 60 / 25 is row 2.
    QTest::newRow("tank dragged 25 pixels out to the left writes -1")
        << drag(TankGrip, {-25, 60}) << QByteArray("20\r\n-1\r\n2\r\n");
    QTest::newRow("tank on a painted cell: cell and tank both recorded")
        << (drag({60, 60}, {110, 110}) + drag(TankGrip, {110, 110}))
        << QByteArray("20\r\n4\r\n4\r\n1\r\n4\r\n4\r\n");
}

void TestPainting::savedFileFollowsMarkers()
{
    QFETCH(Script, script);
    QFETCH(QByteArray, file);

    QString why;
    QVERIFY2(run(script, why), qPrintable(why));
    // The scripts for this test are empty or made of whole drags, so no mouse button is still down
    // when the save button is clicked.
    click(form->SpeedButton1);

    QCOMPARE(readMapFile(), file);
}

void TestPainting::paintingWithEmptyRestoresFreshCell()
{
    const auto mapPicture = [this] {
        return asStored(form->Image1->Picture()->Image());
    };
    // Has to be taken before the first stroke; 80 / 25 = 3 makes (3, 3) the cell that both strokes
    // paint.
    const QImage fresh = cellOf(mapPicture(), 3, 3);
    QString why;
    QVERIFY2(run(drag({60, 60}, {80, 80}), why), qPrintable(why));
    // Without this check the last comparison would also hold if neither stroke painted anything.
    QVERIFY(cellOf(mapPicture(), 3, 3) != fresh);

    QVERIFY2(run(drag(paletteRow(6), paletteRow(6)) + drag({60, 60}, {80, 80}), why),
             qPrintable(why));

    QCOMPARE(Map.readCell(3, 3), Tile::Empty);
    QCOMPARE(cellOf(mapPicture(), 3, 3), fresh);
}

void TestPainting::paintingRepaintsOnlyThatCell()
{
    PaintSpy spy;
    QWidget *map = qtWidget(*form->Image1);
    map->installEventFilter(&spy);
    // Paints still due from showing the window must be over first, or they would be counted as
    // part of the stroke.
    QVERIFY2(spy.settle(map), "the map never repainted");

    QString why;
    QVERIFY2(run({press(10, 10), move(80, 60)}, why), qPrintable(why));

    // Paint events arrive later through the event loop, hence the waiting form of the check.
    QTRY_VERIFY(!spy.painted.isEmpty());
    // (80, 60) is cell (3, 2), whose corner is (75, 50). The region must match exactly, so
    // repainting the whole map or the pressed cell as well would fail.
    QCOMPARE(spy.painted, QRegion(75, 50, 25, 25));
}

void TestPainting::markersShowWhatLiesBeneathThroughWhite_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<bool>("paintedUnderIt");
    QTest::newRow("flag onto a brick, its white stripe included") << "Image8" << false;
    QTest::newRow("tank onto a brick") << "Image9" << false;
    // The stroke starts on the map, so the map holds the pointer and paints
    // on under the marker; the marker must show the new cell at once.
    QTest::newRow("a brick painted under the lying flag") << "Image8" << true;
    QTest::newRow("a brick painted under the lying tank") << "Image9" << true;
}

void TestPainting::markersShowWhatLiesBeneathThroughWhite()
{
    QFETCH(QString, marker);
    QFETCH(bool, paintedUnderIt);
    TImage *image = component<TImage>(marker);
    QVERIFY(image);
    QWidget *widget = qtWidget(*image);
    const QPoint grip = widget->geometry().center();

    // Cell (4, 4) gets a brick from a stroke that passes on to (6, 4), and
    // the marker goes onto that cell before the stroke or after it.
    const Script brick = drag(paletteRow(2), paletteRow(2)) +
                         Script{press(60, 110), move(110, 110), move(160, 110), release(160, 110)};
    const Script onto = drag(grip, {110, 110});
    QString why;
    QVERIFY2(run(paintedUnderIt ? onto + brick : brick + onto, why), qPrintable(why));
    // These two checks settle that the marker and the brick share cell (4, 4), which the pixel
    // comparison below takes for granted.
    QCOMPARE(widget->pos(), QPoint(100, 100));
    QCOMPARE(Map.readCell(4, 4), Tile::Brick);

    const QImage picture = asStored(image->Picture()->Image());
    const QImage brickPicture = tileImage(Tile::Brick);
    const QRgb white = qRgb(255, 255, 255);
    // What the screen shows, read back from it once the paints have reached
    // it. On a scaled screen, look at the device pixel in the middle of each
    // picture pixel.
    const auto mismatch = [&]() -> QString {
        const QRect place = widget->geometry();
        // Reads the screen instead of calling grab(), which would render the widget afresh and so
        // hide a repaint that never happened.
        const QPixmap grabbed = window()->screen()->grabWindow(window()->winId(), place.x(),
                                                               place.y(), CellSize, CellSize);
        const QImage shown = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = grabbed.devicePixelRatio();
        for (int y = 0; y < CellSize; ++y) {
            for (int x = 0; x < CellSize; ++x) {
                // White in the marker's picture counts as see-through wherever it occurs; other
                // pixels must show the marker itself.
                const bool keyed = picture.pixel(x, y) == white;
                const QRgb expected = keyed ? brickPicture.pixel(x, y) : picture.pixel(x, y);
                // With a ratio of 2, picture pixel 3 covers device pixels 6 and 7, and int(3.5 *
                // 2) = 7 picks one of them. With a ratio of 1 it stays 3.
                const QRgb seen = shown.pixel(int((x + 0.5) * ratio), int((y + 0.5) * ratio));
                if (seen != expected)
                    return QStringLiteral("pixel %1,%2 shows %3, expected %4 (%5)")
                        .arg(x)
                        .arg(y)
                        .arg(seen, 8, 16)
                        .arg(expected, 8, 16)
                        .arg(keyed ? "the brick through white" : "the marker's own");
            }
        }
        return {};
    };
    // Each try grabs the screen again, and `why` keeps the latest difference for the failure
    // message.
    QTRY_VERIFY2((why = mismatch()).isEmpty(), qPrintable(why));
    int seeThrough = 0;
    for (int y = 0; y < CellSize; ++y) {
        for (int x = 0; x < CellSize; ++x)
            seeThrough += picture.pixel(x, y) == white;
    }
    // A marker without white pixels would pass the comparison without showing anything of the
    // brick.
    QVERIFY(seeThrough > 0);
}

// The form paints the flag above the button and the label, which come
// earlier in the stored order: through its white pixels they show as they
// looked before the flag came. Only the rows above the count field are
// looked at, as the field lies above every painted control.
void TestPainting::flagShowsControlsBeneathThroughWhite_data()
{
    QTest::addColumn<QPoint>("drop");
    QTest::addColumn<QPoint>("landsAt");
    QTest::addColumn<int>("rows");
    // 530 / 25 = 21 gives x = 525 and 480 / 25 = 19 gives y = 475. The whole height of the flag
    // can be compared here.
    QTest::newRow("over the button's right half") << QPoint(530, 480) << QPoint(525, 475) << 25;
    // The flag lands at y = 350, and just its top 10 rows, 350 to 359, are compared.
    QTest::newRow("over the label's end") << QPoint(530, 355) << QPoint(525, 350) << 10;
}

void TestPainting::flagShowsControlsBeneathThroughWhite()
{
    QFETCH(QPoint, drop);
    QFETCH(QPoint, landsAt);
    QFETCH(int, rows);
    QWidget *widget = qtWidget(*form->Image8);
    const QRect place(landsAt, QSize(CellSize, rows));
    // Must be grabbed before the drag, as it is the record of what the flag will cover.
    const QImage before = formWidget()->grab(place).toImage().convertToFormat(QImage::Format_RGB32);

    QString why;
    QVERIFY2(run(drag(widget->geometry().center(), drop), why), qPrintable(why));
    QCOMPARE(widget->pos(), landsAt);

    const QPixmap grabbed = formWidget()->grab(place);
    const QImage shown = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    // Maps a picture pixel to a device pixel near its middle. The same ratio serves `before`,
    // which was grabbed from the same widget.
    const auto device = [ratio = grabbed.devicePixelRatio()](int logical) {
        return int((logical + 0.5) * ratio);
    };
    const QImage picture = asStored(form->Image8->Picture()->Image());
    const QRgb white = qRgb(255, 255, 255);
    const QRgb face = formWidget()->palette().color(QPalette::Button).rgb();
    int showingThrough = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < CellSize; ++x) {
            const bool keyed = picture.pixel(x, y) == white;
            const QRgb beneath = before.pixel(device(x), device(y));
            // Counts see-through pixels where something other than the plain button colour lies
            // beneath, such as text or an edge.
            showingThrough += keyed && beneath != face;
            const QRgb expected = keyed ? beneath : picture.pixel(x, y);
            QVERIFY2(shown.pixel(device(x), device(y)) == expected,
                     qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
    // Otherwise the rows would hold nothing but face, and prove nothing.
    QVERIFY(showingThrough > 0);
}

void TestPainting::randomUseKeepsPictureModelAndFileInAgreement()
{
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced. Adding
    // or reordering draws changes everything after them.
    QRandomGenerator random(20261215);
    const auto anywhere = [&random] {
        // Mostly on the map, sometimes on the controls, sometimes far out.
        const int where = random.bounded(10);
        // Six draws in ten fall on the map, two on the strip with the controls and two in a range
        // reaching 150 pixels left of and above the window.
        QPoint point = where < 6   ? QPoint(random.bounded(500), random.bounded(500))
                       : where < 8 ? QPoint(500 + random.bounded(83), random.bounded(504))
                                   : QPoint(random.bounded(-150, 750), random.bounded(-150, 650));
        // These events do not go through run(), so the null point is avoided here.
        return point.isNull() ? QPoint(1, 1) : point;
    };
    // Six of the nine entries are empty, so about a third of the moves carry a modifier that
    // should stop painting and dragging.
    const Qt::KeyboardModifiers modifiers[] = {
        {}, {}, {}, {}, {}, {}, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};

    // Mirrors the buttons held, so that none is pressed twice or released while up.
    Qt::MouseButtons down;
    for (int i = 0; i < 4000; ++i) {
        const QPoint at = anywhere();
        expectWarningWhenOutside(at);
        const int action = random.bounded(100);
        // A draw whose button is already down falls through to the next branch. With the left
        // button held, a draw of 5 presses the right one, and with both held it releases the left.
        if (action < 8 && !down.testFlag(Qt::LeftButton)) {
            QTest::mousePress(window(), Qt::LeftButton, {}, at);
            down |= Qt::LeftButton;
        } else if (action < 10 && !down.testFlag(Qt::RightButton)) {
            QTest::mousePress(window(), Qt::RightButton, {}, at);
            down |= Qt::RightButton;
        } else if (action < 16 && down) {
            const Qt::MouseButton button =
                down.testFlag(Qt::LeftButton) ? Qt::LeftButton : Qt::RightButton;
            QTest::mouseRelease(window(), button, {}, at);
            down &= ~button;
        } else {
            QTest::mouseEvent(QTest::MouseMove, window(), Qt::NoButton,
                              modifiers[random.bounded(int(std::size(modifiers)))], at);
        }
    }
    // Ends any stroke or drag still going, so that the state is at rest before it is compared and
    // saved.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        if (down.testFlag(button))
            QTest::mouseRelease(window(), button, {}, QPoint(1, 1));
    }

    int paintedCells = 0;
    for (const auto &column : Map.cells())
        paintedCells += int(std::count_if(column.begin(), column.end(),
                                          [](TileCode code) { return code != Tile::Empty; }));
    // Guards against a run that paints next to nothing, for which the comparisons below would say
    // little.
    QVERIFY2(paintedCells > 20, "the sequence should have painted a fair part of the map");
    QString why;
    QVERIFY2(mapPictureMatchesModel(why), qPrintable(why));

    // The saved file, read back, names the same cells and markers.
    const QPoint tank = qtWidget(*form->Image9)->pos();
    const QPoint flag = qtWidget(*form->Image8)->pos();
    // Takes away any earlier file, so that an old one cannot pass for the result of this save.
    QFile::remove(QStringLiteral("Map.btl"));
    form->Save();
    QList<QByteArray> lines = readMapFile().split('\n');
    // The text ends with a line feed, so split() leaves one empty piece at the end; "20\r\n" gives
    // "20\r" and "".
    QCOMPARE(lines.takeLast(), QByteArray());
    for (QByteArray &line : lines) {
        QVERIFY(line.endsWith('\r'));
        line.chop(1);
    }
    // The next three lines are taken off in file order, which leaves just the records of three
    // lines each.
    QCOMPARE(lines.takeFirst(), QByteArray::fromStdString(form->Edit1->Text()));
    QCOMPARE(lines.takeFirst().toInt(), tank.x() / CellSize);
    QCOMPARE(lines.takeFirst().toInt(), tank.y() / CellSize);
    // 475 is 19 * 25, the corner of the last cell. An unmoved flag at x = 504 is outside and must
    // have no record.
    const bool flagOnMap = flag.x() >= 0 && flag.x() <= 475 && flag.y() >= 0 && flag.y() <= 475;
    if (flagOnMap) {
        QVERIFY(lines.size() >= 3);
        QCOMPARE(lines.at(lines.size() - 3), QByteArray("6"));
        QCOMPARE(lines.at(lines.size() - 2).toInt(), flag.x() / CellSize);
        QCOMPARE(lines.at(lines.size() - 1).toInt(), flag.y() / CellSize);
        // The flag's record comes off before counting, as it is not a painted cell and tileImage
        // has no picture for its code.
        lines.resize(lines.size() - 3);
    }
    // Together with the loop below this ties the file to the model: the number of records must
    // match, and each must name a code the model holds at that place.
    QCOMPARE(lines.size(), 3 * paintedCells);
    const QImage picture = asStored(form->Image1->Picture()->Image());
    for (qsizetype i = 0; i < lines.size(); i += 3) {
        const TileCode code = lines.at(i).toInt();
        const int column = lines.at(i + 1).toInt();
        const int row = lines.at(i + 2).toInt();
        QCOMPARE(Map.readCell(column, row), code);
        QVERIFY2(cellOf(picture, column, row) == tileImage(code),
                 qPrintable(QStringLiteral("record %1,%2").arg(column).arg(row)));
    }
}

int main(int argc, char *argv[])
{
    // Created before the test object and destroyed after it, so it is there while the tests use
    // windows. The result of qExec becomes the exit code, which is nonzero when tests fail.
    TApplication application(argc, argv);
    TestPainting test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_painting.moc"
