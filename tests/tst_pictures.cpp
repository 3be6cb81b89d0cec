/*
 * Checks the built-in pictures, the map background and the program icon pixel by pixel. The first
 * three tests are table-driven and fetch each picture by name through builtInPicture, going from
 * size and opacity to sample points to the full set of colours. The last two take a built-in
 * picture as the reference: the background must repeat the empty cell, and the icon must match
 * what IconArt renders from the tank.
 */
#include "IconArt.h"
#include "Pictures.h"

#include <QPixmap>
#include <QSet>
#include <QTest>

#include <cstdlib>

namespace {

// QRgb carries alpha in its top byte, so comparing with these constants also demands full opacity.
constexpr QRgb White = 0xffffffff;
constexpr QRgb GridGrey = 0xffc0c0c0;

// Gathers the distinct colours, alpha included, however often each occurs. QImage::pixel returns
// the same ARGB layout for every image format, so results from different pictures can be compared.
QSet<QRgb> coloursOf(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours;
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void loadsAtCellSize_data();
    void loadsAtCellSize();
    void pixelColours_data();
    void pixelColours();
    void exactPalette_data();
    void exactPalette();
    void backgroundIsEmptyCellRepeated();
    void windowIconIsTheInstalledIcon();
};

// The flag and the tank are markers rather than tiles, and isTile selects which transparency rule
// the test applies to them.
void TestPictures::loadsAtCellSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isTile");

    QTest::newRow("empty") << "Empty" << true;
    QTest::newRow("white block") << "WhiteBlock" << true;
    QTest::newRow("crate") << "Crate" << true;
    QTest::newRow("brick") << "Brick" << true;
    QTest::newRow("water") << "Water" << true;
    QTest::newRow("stone block") << "StoneBlock" << true;
    QTest::newRow("flag") << "Flag" << false;
    QTest::newRow("tank") << "Tank" << false;
}

void TestPictures::loadsAtCellSize()
{
    QFETCH(QString, name);
    QFETCH(bool, isTile);

    const QImage image = builtInPicture(name);
    // Checked first because QVERIFY2 leaves the slot on failure, so a picture that did not load is
    // reported by name instead of as a wrong size.
    QVERIFY2(!image.isNull(), qPrintable(name));
    QCOMPARE(image.size(), QSize(25, 25));
    if (isTile) {
        // Tiles cover their cell completely; a stray "None" would let the
        // background bleed through.
        QVERIFY(!image.hasAlphaChannel());
    } else {
        // Markers are keyed on their bottom-left pixel, so it must be the white
        // that the map treats as see-through.
        QCOMPARE(image.pixel(0, 24), White);
    }
}

void TestPictures::pixelColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("expected");
    // Largest allowed difference per channel: 0 where the colour is exact.
    QTest::addColumn<int>("tolerance");

    const QColor white(255, 255, 255);
    const QColor gridGrey(192, 192, 192);
    const QColor bevelLight(200, 200, 200);
    const QColor bevelDark(128, 128, 128);
    const QColor orange(250, 91, 14);
    const QColor mortar(198, 198, 198);
    const QColor blue(0, 0, 255);
    const QColor red(255, 0, 0);
    const QColor black(0, 0, 0);

    // Grey fills only the top row and the left column, and (1,1) is already white. Neighbouring
    // cells therefore share single grid lines when the picture is repeated.
    QTest::newRow("empty top-left") << "Empty" << QPoint(0, 0) << gridGrey << 0;
    QTest::newRow("empty top row") << "Empty" << QPoint(24, 0) << gridGrey << 0;
    QTest::newRow("empty left column") << "Empty" << QPoint(0, 24) << gridGrey << 0;
    QTest::newRow("empty inner corner") << "Empty" << QPoint(1, 1) << white << 0;

    // The bevel is two pixels wide: rows 0 and 1 are light at the top, column 23 is dark at the
    // right, and the white face reaches from (2,2) to (22,22).
    QTest::newRow("white block top outer") << "WhiteBlock" << QPoint(12, 0) << bevelLight << 0;
    QTest::newRow("white block top inner") << "WhiteBlock" << QPoint(12, 1) << bevelLight << 0;
    QTest::newRow("white block left") << "WhiteBlock" << QPoint(1, 12) << bevelLight << 0;
    QTest::newRow("white block right") << "WhiteBlock" << QPoint(23, 12) << bevelDark << 0;
    QTest::newRow("white block bottom") << "WhiteBlock" << QPoint(12, 24) << bevelDark << 0;
    QTest::newRow("white block face corner") << "WhiteBlock" << QPoint(2, 2) << white << 0;
    QTest::newRow("white block face") << "WhiteBlock" << QPoint(22, 22) << white << 0;

    QTest::newRow("brick mortar course") << "Brick" << QPoint(7, 0) << mortar << 0;
    QTest::newRow("brick face") << "Brick" << QPoint(7, 3) << orange << 0;

    // A tolerance of 6 accepts 208 to 220 in each channel here, and 122 to 134 for the dark bevel.
    QTest::newRow("stone bevel light")
        << "StoneBlock" << QPoint(12, 1) << QColor(214, 214, 214) << 6;
    QTest::newRow("stone bevel dark")
        << "StoneBlock" << QPoint(23, 12) << QColor(128, 128, 128) << 6;

    // The cloth waves, so the stripes are checked both before and inside the dip.
    QTest::newRow("flag white stripe") << "Flag" << QPoint(6, 5) << white << 0;
    QTest::newRow("flag blue stripe") << "Flag" << QPoint(6, 8) << blue << 0;
    QTest::newRow("flag red stripe") << "Flag" << QPoint(6, 11) << red << 0;
    // Sampled one row lower than the same stripe at x = 6: blue at 9 instead of 8, red at 12
    // instead of 11.
    QTest::newRow("flag blue in dip") << "Flag" << QPoint(13, 9) << blue << 0;
    QTest::newRow("flag red in dip") << "Flag" << QPoint(13, 12) << red << 0;
    QTest::newRow("flag outline") << "Flag" << QPoint(6, 3) << black << 0;
    QTest::newRow("flag pole") << "Flag" << QPoint(3, 18) << black << 0;
    QTest::newRow("flag ground") << "Flag" << QPoint(12, 20) << white << 0;

    QTest::newRow("tank ground") << "Tank" << QPoint(24, 0) << white << 0;
}

void TestPictures::pixelColours()
{
    QFETCH(QString, name);
    QFETCH(QPoint, at);
    QFETCH(QColor, expected);
    QFETCH(int, tolerance);

    const QColor actual = builtInPicture(name).pixelColor(at);
    // The tolerance applies to each channel separately, so differences do not add up. Alpha gets
    // none and must be exactly 255.
    const bool close = std::abs(actual.red() - expected.red()) <= tolerance &&
                       std::abs(actual.green() - expected.green()) <= tolerance &&
                       std::abs(actual.blue() - expected.blue()) <= tolerance &&
                       actual.alpha() == 255;
    // The actual colour is printed with its alpha, since a pixel can fail on opacity alone while
    // red, green and blue match.
    QVERIFY2(close, qPrintable(QStringLiteral("%1 at (%2,%3) is %4, expected %5")
                                   .arg(name)
                                   .arg(at.x())
                                   .arg(at.y())
                                   .arg(actual.name(QColor::HexArgb), expected.name())));
}

void TestPictures::exactPalette_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<QRgb>>("colours");

    QTest::newRow("empty") << "Empty" << QList<QRgb>{White, GridGrey};
    QTest::newRow("white block") << "WhiteBlock"
                                 << QList<QRgb>{White, qRgb(200, 200, 200), qRgb(128, 128, 128)};
    QTest::newRow("brick") << "Brick" << QList<QRgb>{qRgb(250, 91, 14), qRgb(198, 198, 198)};
}

// Comparing whole sets catches both a stray extra colour, such as one blended at an edge, and a
// listed colour that never appears. Sample points alone could miss either.
void TestPictures::exactPalette()
{
    QFETCH(QString, name);
    QFETCH(QList<QRgb>, colours);

    const QSet<QRgb> expected(colours.cbegin(), colours.cend());
    QCOMPARE(coloursOf(builtInPicture(name)), expected);
}

void TestPictures::backgroundIsEmptyCellRepeated()
{
    const QImage background = mapBackground();
    QCOMPARE(background.size(), QSize(500, 500));
    QCOMPARE(background.format(), QImage::Format_RGB32);

    // QImage equality also compares the format, so the cell must be brought to the background's
    // RGB32 or every comparison would fail.
    const QImage cell =
        builtInPicture(QStringLiteral("Empty")).convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 20; ++column) {
            // QFAIL returns from the slot, so only the first differing cell is reported, for
            // example column 3, row 0 from the copy at (75,0).
            if (background.copy(column * 25, row * 25, 25, 25) != cell) {
                QFAIL(qPrintable(QStringLiteral("cell %1,%2 differs").arg(column).arg(row)));
            }
        }
    }
    // The grid lines sit on every multiple of 25 in both directions.
    for (int line = 0; line < 500; line += 25) {
        // Coordinate 13 lies between two grid lines, so each probe meets only the line under test.
        // The white pixel at line + 1 shows that the vertical line is one pixel wide. The last
        // line is at 475; none closes the right or bottom edge at 499.
        QCOMPARE(background.pixel(line, 13), GridGrey);
        QCOMPARE(background.pixel(13, line), GridGrey);
        QCOMPARE(background.pixel(line + 1, 13), White);
    }
}

// The window shows the very icon that is installed for menus and launchers.
void TestPictures::windowIconIsTheInstalledIcon()
{
    const QIcon icon = programIcon();
    const QImage tank = builtInPicture(QStringLiteral("Tank"));
    for (const int side : {16, 22, 24, 32, 48, 64}) {
        // Asked for first because QIcon can answer a request for a missing size with a pixmap made
        // from another one.
        QVERIFY2(icon.availableSizes().contains(QSize(side, side)),
                 qPrintable(QString::number(side)));
        // A pixmap's own format depends on the platform, so it is converted to ARGB32 before the
        // comparison.
        QCOMPARE(icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32),
                 IconArt::iconImage(tank, side));
    }
}

// A full application object is needed here because QPixmap cannot be used without one.
QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
