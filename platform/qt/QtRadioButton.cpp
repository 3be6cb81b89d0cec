/*
 * Carries the check state between the Qt widget and its TRadioButton: a toggle, whether from a
 * click or from setChecked, arrives in checkedChanged, which raises Click only if UpdateCheck
 * returns true.
 */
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

void QtRadioButton::checkedChanged()
{
    // Qt emits toggled for unchecking too, and not at all when setChecked repeats the current
    // state.
    if (m_button.UpdateCheck())
        m_button.Click();
}

// Out of the tab order, a button still takes the focus when clicked.
void QtRadioButton::setTabStop(bool stop)
{
    setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
}
