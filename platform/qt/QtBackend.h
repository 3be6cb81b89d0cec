#pragma once

#include "PixelImage.h"
#include "TRect.h"

#include <QImage>
#include <QRect>

class QWidget;
class TControl;
class TForm;

// The Qt widgets behind the platform's classes, for the backend itself and
// for tests that drive or inspect the real widgets. Each widget's objectName
// is its component's Name().

QWidget *qtWidget(const TControl &control);
// The form's top-level widget, whose objectName is the form's Name().
QWidget *qtWindow(const TForm &form);

// The pixels as a QImage over the same buffer, without copying: valid while
// the picture keeps its size and lives. Writing to it detaches a copy.
QImage qtImage(const PixelImage &picture);

inline TRect toTRect(const QRect &rect)
{
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

inline QRect toQRect(const TRect &rect)
{
    return {rect.Left, rect.Top, rect.Width(), rect.Height()};
}
