/*
 * Finds the Qt widget behind a control or form by casting its driver across, and wraps pixels for
 * Qt.
 */
#include "QtBackend.h"

#include "TControl.h"
#include "TForm.h"

#include <QWidget>

QWidget *qtWidget(const TControl &control)
{
    return dynamic_cast<QWidget *>(&control.Driver());
}

QWidget *qtWindow(const TForm &form)
{
    return dynamic_cast<QWidget *>(&form.Driver());
}

QImage qtImage(const PixelImage &picture)
{
    if (picture.isNull())
        return {};
    // The row length is passed explicitly because the pixels lie without padding.
    return QImage(reinterpret_cast<const uchar *>(picture.pixels.data()), picture.width,
                  picture.height, qsizetype(picture.width) * qsizetype(sizeof(Pixel)),
                  QImage::Format_ARGB32);
}
