#include "QtImage.h"

#include "QtAccessibleImage.h"
#include "QtBackend.h"
#include "QtShiftState.h"
#include "TImage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

std::unique_ptr<ImageDriver> newImageDriver(TImage &image)
{
    return std::make_unique<QtImage>(image);
}

QtImage::QtImage(TImage &image) : QtControl(image), m_image(image)
{
    // Resizing never moves the picture, and an opaque picture covers every
    // pixel it paints, so Qt need not repaint what lies beneath.
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Handlers see every movement over the image, as they did on the old
    // platform; they decide themselves what a movement without buttons means.
    setMouseTracking(true);
}

void QtImage::pictureReplaced()
{
    setAttribute(Qt::WA_OpaquePaintEvent, !m_image.Transparent());
    m_shown = QImage();
    m_keyedOut = PixelImage();
    update();
}

void QtImage::pictureChanged(const TRect &changed)
{
    // An opaque picture is shown through its own pixels, which the drawing
    // changed in place; only a keyed-out copy goes stale.
    if (m_image.Transparent())
        m_shown = QImage();
    update(toQRect(changed));
}

// Only cells that a screen reader has asked for exist, and only they can
// have changed for it.
void QtImage::accessibleCellsReplaced()
{
    if (AccessibleImage *accessible = AccessibleImage::existing(this))
        accessible->dropCells();
}

void QtImage::accessibleCellChanged(int column, int row)
{
    if (AccessibleImage *accessible = AccessibleImage::existing(this))
        accessible->cellChanged(column, row);
}

const QImage &QtImage::shownImage()
{
    if (!m_shown.isNull())
        return m_shown;
    const PixelImage &picture = m_image.Picture()->Image();
    if (m_image.Transparent()) {
        m_keyedOut = keyedOut(picture);
        m_shown = qtImage(m_keyedOut);
    } else {
        // Every pixel is opaque (TBitmap::Assign), so Qt may take its faster
        // path for pictures without alpha; a lone image is never detached by
        // the change.
        m_shown = qtImage(picture);
        m_shown.reinterpretAsFormat(QImage::Format_RGB32);
    }
    return m_shown;
}

void QtImage::paintEvent(QPaintEvent *event)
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
void QtImage::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void QtImage::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    // Floor, not round: on a scaled screen a pointer at 24.5 is still in the
    // pixel column 24.
    const QPointF position = event->position();
    m_image.MouseMove(shiftStateOf(*event), qFloor(position.x()), qFloor(position.y()));
}

void QtImage::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}
