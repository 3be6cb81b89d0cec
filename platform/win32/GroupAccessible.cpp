#include "GroupAccessible.h"

#include "FormAccessible.h"
#include "NavigationDirection.h"
#include "NearestInDirection.h"
#include "PaintingForm.h"
#include "ScreenReaderApi.h"
#include "StandardAccessible.h"
#include "TForm.h"
#include "Unicode.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

RECT screenPlaceOf(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// The group's place: the smallest rectangle around its buttons.
RECT screenPlaceOf(const std::vector<HWND> &buttons)
{
    RECT all{};
    for (HWND button : buttons) {
        const RECT r = screenPlaceOf(button);
        UnionRect(&all, &all, &r);
    }
    return all;
}

// Of the buttons, the one to go to from the one at index from: the next or
// previous in the group's order, or the nearest on a side; -1 for none.
long buttonBeside(const std::vector<HWND> &buttons, long from, long direction)
{
    if (direction == NAVDIR_NEXT)
        return from + 1 < long(buttons.size()) ? from + 1 : -1;
    if (direction == NAVDIR_PREVIOUS)
        return from - 1;
    const std::optional<Direction> toward = directionOf(direction);
    if (!toward)
        return -1;
    std::vector<TRect> places;
    for (HWND button : buttons) {
        const RECT r = screenPlaceOf(button);
        places.push_back({r.left, r.top, r.right, r.bottom});
    }
    const std::optional<std::size_t> found = nearestInDirection(places, std::size_t(from), *toward);
    return found ? long(*found) : -1;
}

// The object that a button's window serves for itself as a whole
// (OBJID_WINDOW), which a screen reader takes as the group's child.
HRESULT windowObject(HWND button, VARIANT *out)
{
    msaa::VariantInit(out);
    out->vt = VT_DISPATCH;
    const HRESULT made = msaa::AccessibleObjectFromWindow(
        button, DWORD(OBJID_WINDOW), IID_IDispatch, reinterpret_cast<void **>(&out->pdispVal));
    if (FAILED(made))
        out->vt = VT_EMPTY;
    return made;
}

class GroupAccessible : public StandardAccessible
{
public:
    GroupAccessible(HWND form, long idOnForm) : StandardAccessible(form), m_idOnForm(idOnForm) {}

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override
    {
        return windowObjectAsParent(parent, OBJID_CLIENT, !live());
    }

    HRESULT STDMETHODCALLTYPE get_accChildCount(long *count) override
    {
        if (!count)
            return E_POINTER;
        if (!live())
            return RPC_E_DISCONNECTED;
        *count = long(buttons().size());
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        HWND button = nullptr;
        if (const HRESULT bad = find(child, button); bad != S_OK)
            return bad;
        if (!button)
            return E_INVALIDARG;
        return msaa::AccessibleObjectFromWindow(button, DWORD(OBJID_WINDOW), IID_IDispatch,
                                                reinterpret_cast<void **>(object));
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        return property(child, name, &IAccessible::get_accName, [this] {
            const PaintingForm *form = paintingFormOf(window());
            return form ? widened(form->form().RadioGroupName()) : std::wstring();
        });
    }

    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override
    {
        return property(child, value, &IAccessible::get_accValue, none);
    }

    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override
    {
        return property(child, description, &IAccessible::get_accDescription, none);
    }

    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override
    {
        return property(child, help, &IAccessible::get_accHelp, none);
    }

    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override
    {
        return property(child, shortcut, &IAccessible::get_accKeyboardShortcut, none);
    }

    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        return property(child, action, &IAccessible::get_accDefaultAction, none);
    }

    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, long *topic) override
    {
        if (!file || !topic)
            return E_POINTER;
        *file = nullptr;
        *topic = 0;
        HWND button = nullptr;
        const HRESULT bad = find(child, button);
        return bad != S_OK ? bad : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        HWND button = nullptr;
        if (const HRESULT bad = find(child, button); bad != S_OK)
            return bad;
        if (!button)
            return number(ROLE_SYSTEM_GROUPING, role);
        return askClientOf(button, [role](IAccessible &object, VARIANT self) {
            return object.get_accRole(self, role);
        });
    }

    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override
    {
        HWND button = nullptr;
        if (const HRESULT bad = find(child, button); bad != S_OK)
            return bad;
        if (!button)
            return number(IsWindowVisible(window()) ? 0 : STATE_SYSTEM_INVISIBLE, state);
        return askClientOf(button, [state](IAccessible &object, VARIANT self) {
            return object.get_accState(self, state);
        });
    }

    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *focused) override
    {
        if (!focused)
            return E_POINTER;
        msaa::VariantInit(focused);
        if (!live())
            return RPC_E_DISCONNECTED;
        const std::vector<HWND> all = buttons();
        const auto found = std::find(all.begin(), all.end(), GetFocus());
        return found == all.end() ? S_FALSE : windowObject(*found, focused);
    }

    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *selected) override
    {
        if (!selected)
            return E_POINTER;
        msaa::VariantInit(selected);
        return live() ? S_FALSE : RPC_E_DISCONNECTED;
    }

    HRESULT STDMETHODCALLTYPE accLocation(long *left, long *top, long *width, long *height,
                                          VARIANT child) override
    {
        if (!left || !top || !width || !height)
            return E_POINTER;
        HWND button = nullptr;
        if (const HRESULT bad = find(child, button); bad != S_OK)
            return bad;
        const RECT r = button ? screenPlaceOf(button) : screenPlaceOf(buttons());
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT *child) override
    {
        if (!child)
            return E_POINTER;
        msaa::VariantInit(child);
        if (!live())
            return RPC_E_DISCONNECTED;
        const std::vector<HWND> all = buttons();
        const POINT at{x, y};
        for (HWND button : all) {
            const RECT r = screenPlaceOf(button);
            if (PtInRect(&r, at))
                return windowObject(button, child);
        }
        const RECT r = screenPlaceOf(all);
        return PtInRect(&r, at) ? number(CHILDID_SELF, child) : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT *end) override
    {
        if (!end)
            return E_POINTER;
        msaa::VariantInit(end);
        HWND button = nullptr;
        if (const HRESULT bad = find(start, button); bad != S_OK)
            return bad;
        const std::vector<HWND> all = buttons();
        if (!button) {
            if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD)
                return all.empty()
                           ? S_FALSE
                           : windowObject(direction == NAVDIR_FIRSTCHILD ? all.front() : all.back(),
                                          end);
            // Beside the group lie the form's other children.
            return besideInClient(m_idOnForm, direction, end);
        }
        if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD)
            return askClientOf(button, [direction, end](IAccessible &object, VARIANT self) {
                return object.accNavigate(direction, self, end);
            });
        const long to = buttonBeside(all, start.lVal - 1, direction);
        return to < 0 ? S_FALSE : windowObject(all[std::size_t(to)], end);
    }

    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        HWND button = nullptr;
        if (const HRESULT bad = find(child, button); bad != S_OK)
            return bad;
        if (!button)
            return DISP_E_MEMBERNOTFOUND;
        return askClientOf(button, [](IAccessible &object, VARIANT self) {
            return object.accDoDefaultAction(self);
        });
    }

    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        HWND button = nullptr;
        if (const HRESULT bad = find(child, button); bad != S_OK)
            return bad;
        if (!button)
            return DISP_E_MEMBERNOTFOUND;
        return askClientOf(button, [flags](IAccessible &object, VARIANT self) {
            return object.accSelect(flags, self);
        });
    }

    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR) override
    {
        HWND button = nullptr;
        const HRESULT bad = find(child, button);
        return bad != S_OK ? bad : DISP_E_MEMBERNOTFOUND;
    }

    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR) override
    {
        HWND button = nullptr;
        const HRESULT bad = find(child, button);
        return bad != S_OK ? bad : DISP_E_MEMBERNOTFOUND;
    }

private:
    // The form still reads its radio buttons as this group.
    bool live() const { return !windowGone() && radioGroupIdOnForm(window()) == m_idOnForm; }
    std::vector<HWND> buttons() const { return radioGroupWindows(window()); }

    // S_OK with the button that a child id names, or null for the group
    // itself; E_INVALIDARG for an id that names no child, whatever a screen
    // reader sends.
    HRESULT find(const VARIANT &child, HWND &button) const
    {
        if (!live())
            return RPC_E_DISCONNECTED;
        if (child.vt != VT_I4)
            return E_INVALIDARG;
        button = nullptr;
        if (child.lVal == CHILDID_SELF)
            return S_OK;
        const std::vector<HWND> all = buttons();
        if (child.lVal < 1 || child.lVal > long(all.size()))
            return E_INVALIDARG;
        button = all[std::size_t(child.lVal - 1)];
        return S_OK;
    }

    static std::wstring none() { return {}; }

    template <class Own>
    HRESULT property(const VARIANT &child, BSTR *out,
                     HRESULT (STDMETHODCALLTYPE IAccessible::*ask)(VARIANT, BSTR *), Own own)
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        HWND button = nullptr;
        if (const HRESULT bad = find(child, button); bad != S_OK)
            return bad;
        if (!button)
            return text(own(), out);
        return askClientOf(button, [out, ask](IAccessible &object, VARIANT self) {
            return (object.*ask)(self, out);
        });
    }

    long m_idOnForm;
};

// A button's window as a whole, as the standard object serves it, but
// within the group: its parent is the group, and its siblings are the
// group's other buttons, so that a screen reader moving among them stays in
// the group.
class GroupedWindowAccessible : public StandardAccessible
{
public:
    explicit GroupedWindowAccessible(HWND button)
        : StandardAccessible(button, OBJID_WINDOW), m_form(GetParent(button))
    {}

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override
    {
        if (!parent)
            return E_POINTER;
        *parent = nullptr;
        const long group = windowGone() ? 0 : radioGroupIdOnForm(m_form);
        if (!group)
            return StandardAccessible::get_accParent(parent);
        *parent = newGroupAccessible(m_form, group);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT *end) override
    {
        if (!end)
            return E_POINTER;
        if (!isSelf(start) || windowGone() || direction == NAVDIR_FIRSTCHILD ||
            direction == NAVDIR_LASTCHILD)
            return StandardAccessible::accNavigate(direction, start, end);
        msaa::VariantInit(end);
        const std::vector<HWND> all = radioGroupWindows(m_form);
        const auto here = std::find(all.begin(), all.end(), window());
        if (here == all.end())
            return StandardAccessible::accNavigate(direction, start, end);
        const long to = buttonBeside(all, long(here - all.begin()), direction);
        return to < 0 ? S_FALSE : windowObject(all[std::size_t(to)], end);
    }

private:
    HWND m_form;
};

} // namespace

IDispatch *newGroupAccessible(HWND form, long idOnForm)
{
    auto *object = new GroupAccessible(form, idOnForm);
    return static_cast<IAccessible *>(object);
}

LRESULT answerGroupedWindow(HWND button, WPARAM w)
{
    const std::vector<HWND> all = radioGroupWindows(GetParent(button));
    if (std::find(all.begin(), all.end(), button) == all.end())
        return 0;
    return StandardAccessible::answer(new GroupedWindowAccessible(button), w);
}
