/*
 * The check itself lives in the driver; UpdateCheck() compares it with the last one seen, so a
 * change can be told from a repeat.
 */
#include "TRadioButton.h"

#include "Drivers.h"

TRadioButton::TRadioButton(TForm &owner, std::string name)
    : TWinControl(owner, std::move(name)), m_driver(newRadioButtonDriver(*this))
{}

TRadioButton::~TRadioButton() = default;

bool TRadioButton::Checked() const
{
    return m_driver->checked();
}

void TRadioButton::setChecked(bool checked)
{
    m_driver->setChecked(checked);
}

bool TRadioButton::UpdateCheck()
{
    const bool now = m_driver->checked();
    const TRadioCheck check = TRadioCheck::After(m_wasChecked, now);
    // Stored only after the comparison: false then true gives BecameChecked, true again does not.
    m_wasChecked = now;
    m_driver->setTabStop(check.TabStop);
    return check.BecameChecked;
}

void TRadioButton::Click()
{
    if (OnClick)
        RaiseEvent([this] { OnClick(this); });
}
