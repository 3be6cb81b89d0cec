#pragma once

#include "QtControl.h"

#include <QImage>
#include <QWidget>

// A TImage on the screen: paints its picture, keyed out when transparent,
// and reports every pointer movement over it, or while it holds the pointer,
// to TImage::MouseMove.
class QtImage : public QtControl<QWidget, ImageDriver>
{
    Q_OBJECT

public:
    explicit QtImage(TImage &image);

    void pictureReplaced() override;
    void pictureChanged(const TRect &changed) override;
    void accessibleCellsReplaced() override;
    void accessibleCellChanged(int column, int row) override;

    TImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const QImage &shownImage();

    TImage &m_image;
    // What is painted: the picture's own pixels seen through a QImage, or for
    // a transparent image a copy with its transparent colour keyed out. Null
    // until the next paint needs it.
    QImage m_shown;
    PixelImage m_keyedOut;
};
