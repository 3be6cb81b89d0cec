#include "QtSpeedButton.h"

#include "QtBackend.h"
#include "TSpeedButton.h"

std::unique_ptr<SpeedButtonDriver> newSpeedButtonDriver(TSpeedButton &button)
{
    return std::make_unique<QtSpeedButton>(button, qtWindow(button.Owner()));
}

QtSpeedButton::QtSpeedButton(TSpeedButton &button, QWidget *form) : QPushButton(form)
{
    setObjectName(QString::fromStdString(button.Name()));
    // Clicking it leaves the focus, and any text being typed, where they were.
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [&button] { button.Click(); });
}

TRect QtSpeedButton::bounds() const
{
    return toTRect(geometry());
}

void QtSpeedButton::setBounds(const TRect &bounds)
{
    setGeometry(toQRect(bounds));
}

void QtSpeedButton::setAccessibleName(const std::string &name)
{
    QWidget::setAccessibleName(QString::fromStdString(name));
}

void QtSpeedButton::setCaption(const std::string &caption)
{
    setText(QString::fromStdString(caption));
}
