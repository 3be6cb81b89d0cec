#pragma once

#include "TCanvas.h"

#include <QImage>

// The colour that a picture shown transparent lets see through: the colour
// of its bottom-left pixel.
QRgb transparentColorOf(const QImage &picture);

// The picture with every pixel of its transparent colour made see-through.
QImage keyedOut(const QImage &picture);

// A picture held as 32-bit pixels, with a canvas that draws into it.
class TBitmap
{
public:
    TBitmap() = default;
    TBitmap(const TBitmap &) = delete;
    TBitmap &operator=(const TBitmap &) = delete;

    void Assign(const QImage &picture);

    const QImage &Image() const { return m_image; }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    bool Empty() const { return m_image.isNull(); }

    // A transparent picture lets the pixels of this colour show what lies
    // beneath; it is the colour of the bottom-left pixel.
    QRgb TransparentColor() const { return transparentColorOf(m_image); }

    TCanvas *Canvas() { return &m_canvas; }

private:
    QImage m_image;
    TCanvas m_canvas{m_image};
};
