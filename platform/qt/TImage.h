#pragma once

#include "EventTypes.h"
#include "TBitmap.h"

#include <QWidget>

// Shows a picture at its place in the form; the picture can be drawn on, and
// a transparent image lets the form or the controls beneath show through.
class TImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(QString Picture READ PictureName WRITE setPicture)

public:
    explicit TImage(QWidget *parent = nullptr);

    const TBitmap *Picture() const { return &m_picture; }
    QString PictureName() const { return m_pictureName; }
    // Loads the picture by name (see NamedPictures.h).
    void setPicture(const QString &name);

    // Draws into the picture itself; only the changed part is repainted.
    TCanvas *Canvas() { return m_picture.Canvas(); }

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool transparent);

    int Left() const { return x(); }
    int Top() const { return y(); }
    void setLeft(int left) { move(left, y()); }
    void setTop(int top) { move(x(), top); }

signals:
    void OnMouseMove(TObject *Sender, TShiftState Shift, int X, int Y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void pictureChanged(const QRect &changed);
    void fitToPicture();
    const QImage &shownImage();

    TBitmap m_picture;
    QString m_pictureName;
    bool m_autoSize = false;
    bool m_transparent = false;
    // The picture with its transparent colour keyed out, rebuilt after a change.
    QImage m_keyedOut;
};
