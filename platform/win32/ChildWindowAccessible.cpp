#include "ChildWindowAccessible.h"

#include "FormChild.h"
#include "GroupAccessible.h"
#include "ScreenReaderApi.h"
#include "StandardAccessible.h"

namespace {

// Private to the control's window class: a screen reader's default action,
// performed once its call has returned.
constexpr UINT DefaultActionMessage = WM_APP + 0x41;

// The description of the control whose window this is, or null for any
// other window.
AccessibleDescription *descriptionOf(HWND window)
{
    return formChildOf(window);
}

// A control window's accessible object: the standard one, with what the
// control's driver says of itself.
class ChildWindowAccessible : public StandardAccessible
{
public:
    explicit ChildWindowAccessible(HWND window) : StandardAccessible(window) {}

    // The window as a whole, as the window itself answers for it: a radio
    // button read within a group answers with the group as that object's
    // parent (GroupAccessible.h), which the standard object may not ask.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override
    {
        return windowObjectAsParent(parent, OBJID_WINDOW, windowGone());
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        AccessibleDescription *control = own(child);
        if (!control)
            return StandardAccessible::get_accName(child, name);
        return text(control->accessibleName(), name);
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        AccessibleDescription *control = own(child);
        if (!control)
            return StandardAccessible::get_accRole(child, role);
        return number(control->accessibleRole(), role);
    }

    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override
    {
        AccessibleDescription *control = own(child);
        if (!control)
            return StandardAccessible::get_accState(child, state);
        VARIANT standardState;
        msaa::VariantInit(&standardState);
        long standardBits = 0;
        if (SUCCEEDED(standard().get_accState(child, &standardState)) && standardState.vt == VT_I4)
            standardBits = standardState.lVal;
        msaa::VariantClear(&standardState);
        return number(control->accessibleState(standardBits), state);
    }

    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override
    {
        return ownTextOr(child, value, &AccessibleDescription::accessibleValue,
                         [&] { return StandardAccessible::get_accValue(child, value); });
    }

    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        return ownTextOr(child, action, &AccessibleDescription::defaultAction,
                         [&] { return StandardAccessible::get_accDefaultAction(child, action); });
    }

    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        AccessibleDescription *control = own(child);
        if (!control || control->defaultAction().empty())
            return StandardAccessible::accDoDefaultAction(child);
        return PostMessageW(window(), DefaultActionMessage, 0, 0) ? S_OK : E_FAIL;
    }

private:
    // The control's own text where it has one, or else the standard object's
    // answer.
    template <class Standard>
    HRESULT ownTextOr(const VARIANT &child, BSTR *out,
                      std::wstring (AccessibleDescription::*mine)() const, Standard standardAnswer)
    {
        AccessibleDescription *control = own(child);
        const std::wstring found = control ? (control->*mine)() : std::wstring();
        return found.empty() ? standardAnswer() : text(found, out);
    }

    // The control, when the question is about the control itself and its
    // window still lives; otherwise the standard object answers.
    AccessibleDescription *own(const VARIANT &child) const
    {
        return isSelf(child) && !windowGone() ? descriptionOf(window()) : nullptr;
    }
};

} // namespace

bool answerAccessibility(HWND window, UINT message, WPARAM w, LPARAM l, LRESULT &result)
{
    if (message == WM_GETOBJECT && StandardAccessible::asksForClient(l)) {
        result = StandardAccessible::answer(new ChildWindowAccessible(window), w);
        return result != 0;
    }
    // A radio button that the form reads within a group is the group's
    // child as a whole window; its client area's parent is that window.
    if (message == WM_GETOBJECT && LONG(l) == LONG(OBJID_WINDOW)) {
        result = answerGroupedWindow(window, w);
        return result != 0;
    }
    if (message == DefaultActionMessage) {
        if (AccessibleDescription *control = descriptionOf(window))
            control->doDefaultAction();
        result = 0;
        return true;
    }
    return false;
}
