#pragma once

#include "TControl.h"

#include "TEvents.h"

#include <memory>

class RadioButtonDriver;

// One of a group of radio buttons: those on one form exclude each other, and
// only the checked one is a tab stop, so Tab enters the group at its choice
// and leaves it with the next press (RadioButtonDriver keeps that rule).
class TRadioButton : public TWinControl
{
public:
    TRadioButton(TForm &owner, std::string name);
    ~TRadioButton() override;

    bool Checked() const;
    void setChecked(bool checked);

    // Raised when the button becomes checked, not when a checked button is
    // clicked again.
    TNotifyEvent OnClick;
    // Called by the backend when the button has become checked.
    void Click();

    RadioButtonDriver &Driver() const override { return *m_driver; }
    bool InRadioGroup() const override { return true; }

private:
    std::unique_ptr<RadioButtonDriver> m_driver;
};
