/*
 * Copies a bitmap into the target picture, then reports the clipped rectangle.
 */
#include "TCanvas.h"

#include "TBitmap.h"

#include <QPainter>

void TCanvas::Draw(int X, int Y, const TBitmap *graphic)
{
    const QRect changed = QRect(QPoint(X, Y), graphic->Image().size()) & m_target.rect();
    if (changed.isEmpty())
        return;
    {
        // The inner scope ends the painter before OnChange runs, so its handler finds the drawing
        // finished.
        QPainter painter(&m_target);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(X, Y, graphic->Image());
    }
    if (OnChange)
        OnChange(changed);
}
