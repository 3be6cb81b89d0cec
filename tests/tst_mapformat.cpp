/*
 * Checks the exact bytes formatMap returns for a tank count text, two marker positions and a grid
 * of tiles. Each table row gives these inputs with the expected bytes, and the test slot paints
 * the strokes through a real MapModel before formatting its cells. The expected layout is three
 * head lines (count, tank column, tank row), then a three-line record of code, column and row for
 * each painted cell, then a record with code 6 if the flag lies on the map.
 */
#include "MapFormat.h"

#include <QTest>

#include <climits>

namespace {

struct Paint
{
    int column;
    int row;
    TileCode code;
};
using Strokes = QList<Paint>;

// Ends every item with CR LF, the last one too, so an empty item still yields a bare line break
// and two results can simply be concatenated.
QByteArray lines(std::initializer_list<QByteArray> items)
{
    QByteArray out;
    for (const QByteArray &item : items)
        out += item + "\r\n";
    return out;
}

// Strokes are applied in list order, so a later stroke on the same cell replaces an earlier one.
// selectTile must come before setCell, which writes whichever tile is current.
MapGrid paint(const Strokes &strokes)
{
    MapModel model;
    model.reset();
    for (const Paint &stroke : strokes) {
        model.selectTile(stroke.code);
        model.setCell(stroke.column, stroke.row);
    }
    return model.cells();
}

// Divided by the cell size of 25, this gives column 20 and row 11, the last two lines of
// DefaultHead.
const MarkerPosition TankStart{504, 288};
const MarkerPosition FlagStart{504, 256};
const QByteArray DefaultHead = lines({"20", "20", "11"});

} // namespace

// Both types are column types of the data table, which stores its values by meta type; the macro
// has to stand outside the namespace.
Q_DECLARE_METATYPE(MarkerPosition)
Q_DECLARE_METATYPE(Strokes)

class tst_MapFormat : public QObject
{
    Q_OBJECT

private slots:
    void writesExactBytes_data();
    void writesExactBytes();
};

void tst_MapFormat::writesExactBytes_data()
{
    QTest::addColumn<QByteArray>("tankCount");
    QTest::addColumn<MarkerPosition>("tank");
    QTest::addColumn<MarkerPosition>("flag");
    QTest::addColumn<Strokes>("strokes");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("default map") << QByteArray("20") << TankStart << FlagStart << Strokes{}
                                 << DefaultHead;
    QTest::newRow("empty count gives an empty first line")
        << QByteArray() << TankStart << FlagStart << Strokes{} << lines({"", "20", "11"});
    QTest::newRow("letters unchanged") << QByteArray("five, or 5!") << TankStart << FlagStart
                                       << Strokes{} << lines({"five, or 5!", "20", "11"});
    // One byte per letter is expected, although the input holds two UTF-8 bytes for each Cyrillic
    // one.
    QTest::newRow("Cyrillic in Windows-1251")
        << QByteArray("Танков: Ёж") << TankStart << FlagStart << Strokes{}
        << lines({"\xD2\xE0\xED\xEA\xEE\xE2: \xA8\xE6", "20", "11"});
    // One question mark stands for a whole character, not for each byte: the four-byte emoji gives
    // one. The euro sign does exist in Windows-1251, as 0x88.
    QTest::newRow("what Windows-1251 cannot hold becomes ?")
        << QByteArray("5 \xF0\x9F\x99\x82 日本 \xE2\x82\xAC") << TankStart << FlagStart << Strokes{}
        << lines({"5 ? ?? \x88", "20", "11"});
    // The literal is split because the digit 2 would otherwise be read as part of the hex escape.
    // The closing 0xD0 is a lead byte with nothing after it.
    QTest::newRow("malformed UTF-8 byte becomes ?")
        << QByteArray("1\xFF"
                      "2\xD0")
        << TankStart << FlagStart << Strokes{} << lines({"1?2?", "20", "11"});
    QTest::newRow("line breaks never reach the file")
        << QByteArray("1\r\n2\n3\r") << TankStart << FlagStart << Strokes{}
        << lines({"123", "20", "11"});

    // Painted column by column but expected row by row, so output in painting order would fail.
    // The codes run from 1 to 5, as in 1 + (19 + 19) % 5 = 4 for the last cell.
    Strokes everyCell;
    QByteArray allRecords;
    for (int column = 0; column < GridSize; ++column) {
        for (int row = 0; row < GridSize; ++row)
            everyCell << Paint{column, row, 1 + (column + row) % 5};
    }
    for (int row = 0; row < GridSize; ++row) {
        for (int column = 0; column < GridSize; ++column) {
            allRecords += lines({QByteArray::number(1 + (column + row) % 5),
                                 QByteArray::number(column), QByteArray::number(row)});
        }
    }
    QTest::newRow("every cell painted, 400 records in row order")
        << QByteArray("20") << TankStart << FlagStart << everyCell << DefaultHead + allRecords;

    QTest::newRow("cells painted back to empty are absent")
        << QByteArray("20") << TankStart << FlagStart
        << Strokes{{1, 1, Tile::Brick}, {2, 1, Tile::Water}, {1, 1, Tile::Empty}}
        << DefaultHead + lines({"4", "2", "1"});
    QTest::newRow("rows decide first: (5,2) before (3,7)")
        << QByteArray("20") << TankStart << FlagStart
        << Strokes{{3, 7, Tile::Crate}, {5, 2, Tile::StoneBlock}}
        << DefaultHead + lines({"5", "5", "2", "2", "3", "7"});

    QTest::newRow("flag at 475/0 is on the last column")
        << QByteArray("20") << TankStart << MarkerPosition{475, 0} << Strokes{{0, 0, Tile::Brick}}
        << DefaultHead + lines({"3", "0", "0", "6", "19", "0"});
    QTest::newRow("flag at 0/475 is on the last row")
        << QByteArray("20") << TankStart << MarkerPosition{0, 475} << Strokes{}
        << DefaultHead + lines({"6", "0", "19"});
    QTest::newRow("flag at left 500 is off the map")
        << QByteArray("20") << TankStart << MarkerPosition{500, 0} << Strokes{} << DefaultHead;
    QTest::newRow("flag at left -25 is off the map")
        << QByteArray("20") << TankStart << MarkerPosition{-25, 0} << Strokes{} << DefaultHead;
    // -1 / 25 truncates to 0, so the sign has to be judged on the pixel position, before the
    // division.
    QTest::newRow("flag at left -1 is off the map though its column would be 0")
        << QByteArray("20") << TankStart << MarkerPosition{-1, 100} << Strokes{} << DefaultHead;
    QTest::newRow("flag at its start, left 504, is off the map")
        << QByteArray("20") << TankStart << FlagStart << Strokes{} << DefaultHead;

    QTest::newRow("tank at -25/50") << QByteArray("20") << MarkerPosition{-25, 50} << FlagStart
                                    << Strokes{} << lines({"20", "-1", "2"});
    QTest::newRow("tank at -24/-1 truncates to 0")
        << QByteArray("20") << MarkerPosition{-24, -1} << FlagStart << Strokes{}
        << lines({"20", "0", "0"});
    QTest::newRow("tank at -26/24") << QByteArray("20") << MarkerPosition{-26, 24} << FlagStart
                                    << Strokes{} << lines({"20", "-1", "0"});
    // -2147483648 / 25 is -85899345.92, cut towards zero; unlike the flag, the tank is written
    // even when it is off the map.
    QTest::newRow("tank at the int32 extremes")
        << QByteArray("20") << MarkerPosition{INT_MIN, INT_MAX} << FlagStart << Strokes{}
        << lines({"20", "-85899345", "85899345"});
}

void tst_MapFormat::writesExactBytes()
{
    QFETCH(QByteArray, tankCount);
    QFETCH(MarkerPosition, tank);
    QFETCH(MarkerPosition, flag);
    QFETCH(Strokes, strokes);
    QFETCH(QByteArray, expected);

    const std::string bytes = formatMap(tankCount.toStdString(), tank, flag, paint(strokes));

    QCOMPARE(QByteArray::fromStdString(bytes), expected);
}

QTEST_APPLESS_MAIN(tst_MapFormat)
#include "tst_mapformat.moc"
