#include "QtLabel.h"

#include "QtBackend.h"
#include "TLabel.h"

#include <QMouseEvent>

std::unique_ptr<LabelDriver> newLabelDriver(TLabel &label)
{
    return std::make_unique<QtLabel>(label);
}

QtLabel::QtLabel(TLabel &label) : QtControl(label), m_label(label)
{
    setTextFormat(Qt::PlainText);
}

void QtLabel::setCaption(const std::string &caption)
{
    setText(QString::fromStdString(caption));
}

void QtLabel::fitToText()
{
    resize(fontMetrics().horizontalAdvance(text()), fontMetrics().height());
}

void QtLabel::setFocusControl(TControl *control)
{
    setBuddy(control ? qtWidget(*control) : nullptr);
}

void QtLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_label.FontChanged();
}

// Every control takes the press under it, so a drag that begins on the label
// belongs to the label and never reaches the form or the map.
void QtLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}
