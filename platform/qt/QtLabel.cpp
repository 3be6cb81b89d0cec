#include "QtLabel.h"

#include "QtBackend.h"
#include "TLabel.h"

#include <QMouseEvent>

std::unique_ptr<LabelDriver> newLabelDriver(TLabel &label)
{
    return std::make_unique<QtLabel>(label);
}

QtLabel::QtLabel(const TLabel &label) : QtControl(label), m_label(label)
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

// A font set after the caption changes the text's size too.
void QtLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && m_label.AutoSize())
        fitToText();
}

// Every control takes the press under it, so a drag that begins on the label
// belongs to the label and never reaches the form or the map.
void QtLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}
