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

void TLabel::setCaption(const QString &caption)
{
    setText(caption);
    fitToText();
}

void TLabel::fitToText()
{
    if (m_autoSize)
        resize(fontMetrics().horizontalAdvance(text()), fontMetrics().height());
}

// A font set after the caption changes the text's size too.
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
