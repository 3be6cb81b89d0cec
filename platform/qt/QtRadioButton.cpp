#include "QtRadioButton.h"

#include "QtBackend.h"
#include "TRadioButton.h"

std::unique_ptr<RadioButtonDriver> newRadioButtonDriver(TRadioButton &button)
{
    return std::make_unique<QtRadioButton>(button);
}

QtRadioButton::QtRadioButton(TRadioButton &button) : QtControl(button), m_button(button)
{
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QAbstractButton::toggled, this, &QtRadioButton::checkedChanged);
}

bool QtRadioButton::checked() const
{
    return isChecked();
}

void QtRadioButton::setChecked(bool checked)
{
    QRadioButton::setChecked(checked);
}

// Clicking a checked button again changes nothing, so raises nothing.
void QtRadioButton::checkedChanged(bool checked)
{
    setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
    if (checked)
        m_button.Click();
}
