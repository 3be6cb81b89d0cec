/*
 * Copies one picture into another row by row, clipped to the target, then reports the changed
 * rectangle.
 */
#include "TCanvas.h"

#include "TBitmap.h"

#include <algorithm>

void TCanvas::Draw(int X, int Y, const TBitmap *graphic)
{
    const PixelImage &source = graphic->Image();
    const TRect changed = intersected({X, Y, X + source.width, Y + source.height},
                                      {0, 0, m_target.width, m_target.height});
    if (changed.IsEmpty())
        return;
    for (int y = changed.Top; y < changed.Bottom; ++y) {
        // With X = -3, changed.Left is 0, so copying starts at source column 3.
        const Pixel *from = source.row(y - Y) + (changed.Left - X);
        std::copy(from, from + changed.Width(), m_target.row(y) + changed.Left);
    }
    if (OnChange)
        OnChange(changed);
}
