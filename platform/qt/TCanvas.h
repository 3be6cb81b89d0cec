#pragma once

#include <QRect>

#include <functional>

class QImage;
class TBitmap;

// Draws into a picture's own pixels, so what is drawn stays in the picture.
class TCanvas
{
public:
    explicit TCanvas(QImage &target) : m_target(target) {}

    // Copies every pixel of graphic, unblended, with its top-left at (X, Y);
    // whatever falls outside the picture is clipped.
    void Draw(int X, int Y, const TBitmap *graphic);

    // Told the part of the picture that a drawing changed, and only that part.
    std::function<void(const QRect &changed)> OnChange;

private:
    QImage &m_target;
};
