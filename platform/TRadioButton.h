#pragma once

#include "TControl.h"

#include "TEvents.h"

#include <memory>

class RadioButtonDriver;

// One rule for every backend's radio buttons: a button is a tab stop only
// while checked, so Tab enters the group at its choice, and it clicks when it
// becomes checked, not when a checked button is clicked again.
struct TRadioCheck
{
    bool TabStop = false;
    bool BecameChecked = false;

    static constexpr TRadioCheck After(bool wasChecked, bool isChecked)
    {
        return {isChecked, isChecked && !wasChecked};
    }
};

// One of a group of radio buttons: those on one form exclude each other, and
// only the checked one is a tab stop, so Tab enters the group at its choice
// and leaves it with the next press.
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
    // Called by the backend whenever the check it shows may have changed:
    // the tab stop follows the check, and the answer says whether the button
    // has just become checked, when the backend raises Click(). A checked
    // button clicked again has not.
    bool UpdateCheck();

    RadioButtonDriver &Driver() const override { return *m_driver; }
    bool InRadioGroup() const override { return true; }

private:
    std::unique_ptr<RadioButtonDriver> m_driver;
    // The check as UpdateCheck() last saw it.
    bool m_wasChecked = false;
};
