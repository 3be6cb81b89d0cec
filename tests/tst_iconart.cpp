#include "IconArt.h"
#include "Pictures.h"

#include <QSet>
#include <QTest>

namespace {

QRect opaqueBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QSet<QRgb> pictureColours(const QImage &picture)
{
    QSet<QRgb> colours;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            colours.insert(argb.pixel(x, y));
    return colours;
}

// A 5 × 4 picture: a 3 × 2 block of six different colours on a white ground.
QImage smallPicture()
{
    QImage picture(5, 4, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    const QRgb colours[2][3] = {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF},
                                {0xFF112233, 0xFFFEFEFE, 0xFF000000}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.setPixel(1 + x, 1 + y, colours[y][x]);
    return picture;
}

} // namespace

class TestIconArt : public QObject
{
    Q_OBJECT

private slots:
    void tankPictureLoads();
    void everySizeIsSquareCrispAndSeeThroughOutside_data();
    void everySizeIsSquareCrispAndSeeThroughOutside();
    void enlargesByWholeFactorAndCentres();
    void onlyPureWhiteBecomesTransparent();
    void shrinksPictureLargerThanIcon();
    void largeTankIconIsWholeBlocksOfPictureColour();
};

void TestIconArt::tankPictureLoads()
{
    const QImage picture = builtInPicture(QStringLiteral("Tank"));
    QCOMPARE(picture.size(), QSize(25, 25));
}

void TestIconArt::everySizeIsSquareCrispAndSeeThroughOutside_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d", size) << size;
}

void TestIconArt::everySizeIsSquareCrispAndSeeThroughOutside()
{
    QFETCH(int, size);
    const QImage picture = builtInPicture(QStringLiteral("Tank"));
    const QImage icon = IconArt::iconImage(picture, size);
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());

    // Corners are ground, so they must be see-through.
    for (QPoint corner :
         {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
        QCOMPARE(qAlpha(icon.pixel(corner)), 0);

    // Nearest-neighbour only: no pixel is half see-through, every opaque
    // pixel is one of the picture's colours, and none is the white ground.
    const QSet<QRgb> colours = pictureColours(picture);
    int opaque = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = icon.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            QCOMPARE(qAlpha(pixel), 255);
            QVERIFY2(colours.contains(pixel), qPrintable(QString::number(pixel, 16)));
            QVERIFY(pixel != qRgb(255, 255, 255));
            ++opaque;
        }
    }
    QVERIFY(opaque > size * size / 3);

    // Whole-factor enlarging leaves a margin; the tank sits centred in it
    // both ways, to within one pixel.
    const QRect bounds = opaqueBounds(icon);
    QVERIFY(std::abs(bounds.left() - (size - 1 - bounds.right())) <= 1);
    QVERIFY(std::abs(bounds.top() - (size - 1 - bounds.bottom())) <= 1);
}

void TestIconArt::enlargesByWholeFactorAndCentres()
{
    const QImage picture = smallPicture();
    // The 3 × 2 block fits 8 pixels twice: 6 × 4, centred at (1, 2).
    const QImage icon = IconArt::iconImage(picture, 8);
    QCOMPARE(icon.size(), QSize(8, 8));
    QCOMPARE(opaqueBounds(icon), QRect(1, 2, 6, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            QCOMPARE(icon.pixel(1 + x, 2 + y), picture.pixel(1 + x / 2, 1 + y / 2));
}

void TestIconArt::onlyPureWhiteBecomesTransparent()
{
    const QImage icon = IconArt::iconImage(smallPicture(), 3);
    QCOMPARE(opaqueBounds(icon), QRect(0, 0, 3, 2));
    QCOMPARE(icon.pixel(1, 1), QRgb(0xFFFEFEFE));
    for (int x = 0; x < 3; ++x)
        QCOMPARE(qAlpha(icon.pixel(x, 2)), 0);
}

void TestIconArt::shrinksPictureLargerThanIcon()
{
    // 3 × 2 into 2 pixels: one row of two, each a colour of the picture.
    const QImage picture = smallPicture();
    const QImage icon = IconArt::iconImage(picture, 2);
    QCOMPARE(icon.size(), QSize(2, 2));
    const QSet<QRgb> colours = pictureColours(picture);
    int opaque = 0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            if (qAlpha(icon.pixel(x, y)) != 0) {
                QVERIFY(colours.contains(icon.pixel(x, y)));
                ++opaque;
            }
    QVERIFY(opaque >= 2);
}

void TestIconArt::largeTankIconIsWholeBlocksOfPictureColour()
{
    // 256 holds the trimmed tank ten times over: each picture pixel becomes a
    // 10 × 10 block of exactly its colour.
    const QImage picture =
        builtInPicture(QStringLiteral("Tank")).convertToFormat(QImage::Format_ARGB32);
    const QImage icon = IconArt::iconImage(picture, 256);
    const QRect bounds = opaqueBounds(icon);
    QCOMPARE(bounds.width() % 10, 0);
    QCOMPARE(bounds.height() % 10, 0);
    // Ten is the largest whole factor: eleven would not fit.
    QVERIFY(std::max(bounds.width(), bounds.height()) / 10 * 11 > 256);
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        for (int x = bounds.left(); x <= bounds.right(); ++x) {
            const QRgb block =
                icon.pixel(x - (x - bounds.left()) % 10, y - (y - bounds.top()) % 10);
            QCOMPARE(icon.pixel(x, y), block);
        }
    }
}

QTEST_MAIN(TestIconArt)
#include "tst_iconart.moc"
