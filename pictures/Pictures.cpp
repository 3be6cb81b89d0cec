#include "Pictures.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int CellsPerSide = 20;
constexpr int CellPixels = 25;

} // namespace

QImage mapBackground()
{
    const QImage cell(QStringLiteral(":/pictures/empty.xpm"));
    QImage background(CellsPerSide * CellPixels, CellsPerSide * CellPixels, QImage::Format_RGB32);
    QPainter painter(&background);
    for (int row = 0; row < CellsPerSide; ++row) {
        for (int column = 0; column < CellsPerSide; ++column) {
            painter.drawImage(column * CellPixels, row * CellPixels, cell);
        }
    }
    return background;
}

QIcon programIcon()
{
    QImage tank =
        QImage(QStringLiteral(":/pictures/tank.xpm")).convertToFormat(QImage::Format_ARGB32);
    // The map shows white marker pixels as see-through; the icon follows suit so
    // the tank does not sit in a white box on the task bar.
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < tank.height(); ++y) {
        for (int x = 0; x < tank.width(); ++x) {
            if (tank.pixel(x, y) == white) {
                tank.setPixel(x, y, qRgba(0, 0, 0, 0));
            }
        }
    }

    // Smooth scaling would blur 25 px pixel art into mush; keep the hard edges.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(QPixmap::fromImage(
            tank.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    }
    return icon;
}
