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

void TRadioButton::Click()
{
    if (OnClick)
        RaiseEvent([this] { OnClick(this); });
}
