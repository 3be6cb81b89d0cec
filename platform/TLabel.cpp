#include "TLabel.h"

#include <QMouseEvent>

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void TLabel::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    fitToText();
}

void TLabel::fitToText()
{
    if (m_autoSize)
        resize(fontMetrics().horizontalAdvance(text()), fontMetrics().height());
}

// The form settles its font after the layout is loaded; that is when the
// text's real size is known.
void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

// Every control takes the press under it, so a drag that begins on the label
// belongs to the label and never reaches the form or the map.
void TLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}
