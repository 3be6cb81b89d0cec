#include "TImage.h"

#include "NamedPictures.h"
#include "TApplication.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    // Resizing never moves the picture, and an opaque picture covers every
    // pixel it paints, so Qt need not repaint what lies beneath.
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Handlers see every movement over the image, as they did on the old
    // platform; they decide themselves what a movement without buttons means.
    setMouseTracking(true);
    m_picture.Canvas()->OnChange = [this](const QRect &changed) {
        pictureChanged(changed);
    };
}

void TImage::setPicture(const QString &name)
{
    m_pictureName = name;
    m_picture.Assign(pictureNamed(name));
    m_keyedOut = QImage();
    fitToPicture();
    update();
}

void TImage::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    fitToPicture();
}

void TImage::setTransparent(bool transparent)
{
    m_transparent = transparent;
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    m_keyedOut = QImage();
    update();
}

void TImage::fitToPicture()
{
    if (m_autoSize && !m_picture.Empty())
        resize(m_picture.Width(), m_picture.Height());
}

void TImage::pictureChanged(const QRect &changed)
{
    m_keyedOut = QImage();
    update(changed);
}

const QImage &TImage::shownImage()
{
    if (!m_transparent)
        return m_picture.Image();
    if (m_keyedOut.isNull())
        m_keyedOut = keyedOut(m_picture.Image());
    return m_keyedOut;
}

void TImage::paintEvent(QPaintEvent *event)
{
    // No smooth transform: on a high-density screen every picture pixel
    // becomes a crisp block instead of a blur.
    QPainter painter(this);
    const QImage &image = shownImage();
    for (const QRect &rect : event->region())
        painter.drawImage(rect, image, rect);
}

// A press is taken here even without a handler, so the image holds the
// pointer until release and the press never falls through to the form.
void TImage::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void TImage::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    // Floor, not round: on a scaled screen a pointer at 24.5 is still in the
    // pixel column 24.
    const QPointF position = event->position();
    RaiseEvent([&] {
        emit OnMouseMove(this, shiftStateOf(*event), qFloor(position.x()), qFloor(position.y()));
    });
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}
