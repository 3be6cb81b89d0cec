#include "ChildWindowAccessible.h"
#include "TRadioButton.h"
#include "Unicode.h"
#include "Win32Child.h"

#include <commctrl.h>
#include <oleacc.h>

#include <vector>

namespace {

// A BUTTON of the auto radio kind. The radio buttons of a form exclude each
// other; only the checked one is a tab stop, so Tab enters the group at the
// choice, and the arrow keys move the choice within it (the dialog manager's
// group, which the form's stacking keeps together).
class Win32RadioButton : public Win32Child<RadioButtonDriver>
{
public:
    explicit Win32RadioButton(TRadioButton &button)
        : Win32Child(button, L"BUTTON", BS_AUTORADIOBUTTON), m_button(button)
    {
        SetWindowSubclass(window(), answerScreenReaders, 0, 0);
    }
    ~Win32RadioButton() override { RemoveWindowSubclass(window(), answerScreenReaders, 0); }

    bool checked() const override
    {
        return SendMessageW(window(), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }

    void setChecked(bool checked) override
    {
        if (checked) {
            for (Win32RadioButton *other : group()) {
                if (other != this)
                    SendMessageW(other->window(), BM_SETCHECK, BST_UNCHECKED, 0);
            }
        }
        SendMessageW(window(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
        updateChecks();
    }

    // The button's window text is its name for screen readers; it lies
    // beyond the button's narrow width, so it is never drawn.
    void setAccessibleName(const std::string &name) override
    {
        SetWindowTextW(window(), widened(name).c_str());
    }

    void command(WORD code) override
    {
        if (code == BN_CLICKED)
            updateChecks();
    }

    long accessibleRole() const override { return ROLE_SYSTEM_RADIOBUTTON; }
    std::wstring accessibleName() const override
    {
        return widened(m_button.NameForScreenReaders());
    }
    long accessibleState(long standard) const override
    {
        return checked() ? standard | STATE_SYSTEM_CHECKED : standard & ~STATE_SYSTEM_CHECKED;
    }
    // Windows' own radio buttons call it so.
    std::wstring defaultAction() const override { return L"Check"; }
    // As a click on it: the button becomes the choice, and says so.
    void doDefaultAction() override { setChecked(true); }

    void setTabStop(bool stop) override
    {
        const LONG_PTR style = GetWindowLongPtrW(window(), GWL_STYLE);
        SetWindowLongPtrW(window(), GWL_STYLE,
                          stop ? style | WS_TABSTOP : style & ~LONG_PTR(WS_TABSTOP));
    }

private:
    static LRESULT CALLBACK answerScreenReaders(HWND window, UINT message, WPARAM w, LPARAM l,
                                                UINT_PTR, DWORD_PTR)
    {
        LRESULT result = 0;
        if (answerAccessibility(window, message, w, l, result))
            return result;
        return DefSubclassProc(window, message, w, l);
    }

    // Windows unchecks the others itself as one is clicked, so every button
    // of the form takes its check, and the one that has just become checked
    // raises OnClick once the others show as unchecked.
    void updateChecks()
    {
        Win32RadioButton *newlyChecked = nullptr;
        for (Win32RadioButton *radio : group()) {
            if (radio->m_button.UpdateCheck())
                newlyChecked = radio;
        }
        if (newlyChecked)
            newlyChecked->m_button.Click();
    }

    // The form's radio buttons (TForm::RadioGroup). Only a radio button is in
    // the group, and every radio button's driver here is this class.
    std::vector<Win32RadioButton *> group() const
    {
        std::vector<Win32RadioButton *> all;
        for (TControl *control : m_button.Owner().RadioGroup())
            all.push_back(
                &static_cast<Win32RadioButton &>(static_cast<TRadioButton *>(control)->Driver()));
        return all;
    }

    TRadioButton &m_button;
};

} // namespace

std::unique_ptr<RadioButtonDriver> newRadioButtonDriver(TRadioButton &button)
{
    return std::make_unique<Win32RadioButton>(button);
}
