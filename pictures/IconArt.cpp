#include "IconArt.h"

#include "TBitmap.h"

#include <QPainter>

#include <algorithm>

namespace IconArt {

namespace {

QRect opaqueBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

QImage iconImage(const QImage &picture, int size)
{
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    if (picture.isNull() || size <= 0)
        return icon;

    const QImage ground = keyedOut(picture);
    const QRect bounds = opaqueBounds(ground);
    if (bounds.isEmpty())
        return icon;
    const QImage tank = ground.copy(bounds);

    const int longest = std::max(tank.width(), tank.height());
    const int factor = size / longest;
    const QSize scaled =
        factor >= 1 ? tank.size() * factor : tank.size().scaled(size, size, Qt::KeepAspectRatio);
    const QImage art = tank.scaled(scaled, Qt::IgnoreAspectRatio, Qt::FastTransformation);

    QPainter painter(&icon);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage((size - art.width()) / 2, (size - art.height()) / 2, art);
    painter.end();
    return icon;
}

} // namespace IconArt
