#include "QtSpeedButton.h"

#include "QtBackend.h"
#include "TSpeedButton.h"

std::unique_ptr<SpeedButtonDriver> newSpeedButtonDriver(TSpeedButton &button)
{
    return std::make_unique<QtSpeedButton>(button);
}

QtSpeedButton::QtSpeedButton(TSpeedButton &button) : QtControl(button)
{
    // Clicking it leaves the focus, and any text being typed, where they were.
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [&button] { button.Click(); });
}

void QtSpeedButton::setCaption(const std::string &caption)
{
    setText(QString::fromStdString(caption));
}
