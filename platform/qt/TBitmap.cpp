#include "TBitmap.h"

void TBitmap::Assign(const QImage &picture)
{
    // One pixel format for every picture, so drawing one into another is a
    // plain copy and comparing them compares pixels.
    m_image = picture.convertToFormat(QImage::Format_RGB32);
}

QRgb transparentColorOf(const QImage &picture)
{
    return picture.isNull() ? 0 : picture.pixel(0, picture.height() - 1);
}

QImage keyedOut(const QImage &picture)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transparentColorOf(image);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return image;
}
