#include "TBitmap.h"

void TBitmap::Assign(const QImage &picture)
{
    // One pixel format for every picture, so drawing one into another is a
    // plain copy and comparing them compares pixels.
    m_image = picture.convertToFormat(QImage::Format_RGB32);
}

QRgb TBitmap::TransparentColor() const
{
    return m_image.isNull() ? 0 : m_image.pixel(0, m_image.height() - 1);
}
