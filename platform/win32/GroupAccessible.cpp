/*
 * Answers screen readers for the radio buttons that a form reads as one group, from both ends: a
 * node presents the group with the buttons as its children, and a wrapper round a button's
 * standard object leads back to that group. Both keep the form's handle rather than a list of
 * buttons and ask radioGroupWindows again when they need one, so a changed group shows at once.
 * Moves between buttons go through one shared function from either end. It counts from 0, while
 * child ids count from 1.
 */
#include "GroupAccessible.h"

#include "AccessibleBridge.h"
#include "FormElements.h"
#include "FormForAccessibility.h"
#include "NavigationDirection.h"
#include "NearestInDirection.h"
#include "ScreenReaderApi.h"
#include "StandardAccessible.h"
#include "TForm.h"
#include "Unicode.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Of the buttons, the one to go to from the one at index from: the next or
// previous in the group's order, or the nearest on a side; -1 for none.
long buttonBeside(const std::vector<HWND> &buttons, long from, long direction)
{
    if (direction == NAVDIR_NEXT)
        return from + 1 < long(buttons.size()) ? from + 1 : -1;
    // From index 0 this gives -1, which already means no button, so the first button needs no test
    // of its own.
    if (direction == NAVDIR_PREVIOUS)
        return from - 1;
    const std::optional<Direction> toward = directionOf(direction);
    if (!toward)
        return -1;
    // One place for each button in the group's order, in screen coordinates, so that the index
    // found among the places is the button's index too.
    std::vector<TRect> places;
    for (HWND button : buttons) {
        RECT r{};
        GetWindowRect(button, &r);
        places.push_back({r.left, r.top, r.right, r.bottom});
    }
    const std::optional<std::size_t> found = nearestInDirection(places, std::size_t(from), *toward);
    return found ? long(*found) : -1;
}

class GroupNode : public AccessibleNode
{
public:
    GroupNode(HWND form, long idOnForm) : m_form(form), m_idOnForm(idOnForm) {}

    // The form still reads its radio buttons as this group.
    bool live() const override { return radioGroupIdOnForm(m_form) == m_idOnForm; }
    long childCount() const override { return long(buttons().size()); }
    // Needs an id from 1 to childCount(): CHILDID_SELF is 0 and would index before the first
    // button.
    HWND windowOf(long id) const override { return buttons()[std::size_t(id - 1)]; }

    long role(long) const override { return ROLE_SYSTEM_GROUPING; }
    std::wstring text(AccessibleText which, long) const override
    {
        const FormForAccessibility *form = formForAccessibilityOf(m_form);
        return which == AccessibleText::Name && form ? widened(form->form().RadioGroupName())
                                                     : std::wstring();
    }
    RECT location(long) const override { return radioGroupPlace(m_form); }

    AccessibleTarget hitTest(POINT onScreen) const override
    {
        // The buttons are tested before the rectangle that encloses them, which would otherwise
        // hide them all. A point in a gap between two buttons is the group itself.
        const std::vector<HWND> all = buttons();
        for (std::size_t i = 0; i < all.size(); ++i) {
            RECT r{};
            GetWindowRect(all[i], &r);
            if (PtInRect(&r, onScreen))
                return AccessibleTarget::child(long(i) + 1);
        }
        const RECT group = radioGroupPlace(m_form);
        return PtInRect(&group, onScreen) ? AccessibleTarget::child(CHILDID_SELF)
                                          : AccessibleTarget::nothing();
    }

    // With three buttons, the last child of the group is id 3. Next from id 3 passes index 2 to
    // buttonBeside, which finds no index 3 and gives -1, so the answer is nothing.
    AccessibleTarget navigate(long from, long direction) const override
    {
        const long count = childCount();
        const bool inward = direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD;
        if (from == CHILDID_SELF) {
            if (!inward)
                return AccessibleTarget::beside(); // the form's other children
            if (count == 0)
                return AccessibleTarget::nothing();
            return AccessibleTarget::child(direction == NAVDIR_FIRSTCHILD ? 1 : count);
        }
        if (inward)
            return AccessibleTarget::askChildWindow();
        const long to = buttonBeside(buttons(), from - 1, direction);
        return to < 0 ? AccessibleTarget::nothing() : AccessibleTarget::child(to + 1);
    }

    HWND focused() const override
    {
        const std::vector<HWND> all = buttons();
        // GetFocus gives null when no window of this thread has the focus; no button matches that,
        // so the answer is null as well.
        const auto found = std::find(all.begin(), all.end(), GetFocus());
        return found == all.end() ? nullptr : *found;
    }

    long idInClient() const override { return m_idOnForm; }

private:
    std::vector<HWND> buttons() const { return radioGroupWindows(m_form); }

    HWND m_form;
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
        // A window that is gone counts as having no group. The standard answer serves both cases,
        // and for the first it is RPC_E_DISCONNECTED.
        const long group = windowGone() ? 0 : radioGroupIdOnForm(m_form);
        if (!group)
            return StandardAccessible::get_accParent(parent);
        *parent = newAccessibleObject(m_form, newGroupNode(m_form, group));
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
        // The group may have changed since this object was handed out; a button no longer in it
        // gets the standard object's neighbours.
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

std::unique_ptr<AccessibleNode> newGroupNode(HWND form, long idOnForm)
{
    return std::make_unique<GroupNode>(form, idOnForm);
}

LRESULT answerGroupedWindow(HWND button, WPARAM w)
{
    const std::vector<HWND> all = radioGroupWindows(GetParent(button));
    if (std::find(all.begin(), all.end(), button) == all.end())
        return 0;
    return StandardAccessible::answer(new GroupedWindowAccessible(button), w);
}
