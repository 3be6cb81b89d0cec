/*
 * Presents the form to a screen reader as one accessible node whose children are numbered from 1
 * in the order of formElements. WM_GETOBJECT arrives at answerFormAccessibility, which wraps a
 * node in an accessible object: the form's own for the client area, or a table's for a positive
 * object id. The node keeps only the window handle and lists the children afresh for each
 * question, so an id holds only for the list as it stands at that moment. Names, roles and actions
 * come from the painted control's driver.
 */
#include "FormAccessible.h"

#include "AccessibleBridge.h"
#include "Dpi.h"
#include "FormElementNodes.h"
#include "FormElements.h"
#include "FormForAccessibility.h"
#include "NavigationDirection.h"
#include "NearestInDirection.h"
#include "PaintedControl.h"
#include "StandardAccessible.h"
#include "TForm.h"
#include "Unicode.h"

#include <optional>
#include <vector>

namespace {

class FormNode : public AccessibleNode
{
public:
    explicit FormNode(HWND form) : m_form(form) {}

    // False once the window no longer has a form behind it. The methods below use the form without
    // testing for null, so they depend on this having been asked first.
    bool live() const override { return formForAccessibilityOf(m_form) != nullptr; }
    bool isWindowsClient() const override { return true; }
    long childCount() const override { return long(formElements(m_form).size()); }
    HWND windowOf(long id) const override { return element(id).window; }
    std::unique_ptr<AccessibleNode> childNode(long id) const override
    {
        return formElementNode(m_form, element(id), id);
    }

    long role(long id) const override
    {
        const FormElement found = element(id);
        return found.painted ? found.painted->accessibleRole() : long(ROLE_SYSTEM_GROUPING);
    }

    long state(long id, long shown) const override
    {
        const FormElement found = element(id);
        return found.painted ? found.painted->accessibleState(shown) : shown;
    }

    std::wstring text(AccessibleText which, long id) const override
    {
        const FormElement found = element(id);
        // The group has no driver of its own: its name is held by the form, and its other texts
        // are empty.
        if (found.isGroup())
            return which == AccessibleText::Name
                       ? widened(formForAccessibilityOf(m_form)->form().RadioGroupName())
                       : std::wstring();
        if (!found.painted)
            return {};
        switch (which) {
        case AccessibleText::Name:
            return found.painted->accessibleName();
        case AccessibleText::Value:
            return found.painted->accessibleValue();
        case AccessibleText::DefaultAction:
            return found.painted->defaultAction();
        default:
            return {};
        }
    }

    RECT location(long id) const override { return placeOf(element(id)); }

    AccessibleTarget hitTest(POINT onScreen) const override
    {
        POINT at = onScreen;
        // The group's rectangle is in screen pixels, the child window search needs client pixels
        // and the painted controls need designed units, so the point is kept in both forms and
        // scaled back last.
        ScreenToClient(m_form, &at);
        RECT client;
        GetClientRect(m_form, &client);
        if (!PtInRect(&client, at))
            return AccessibleTarget::nothing();
        // The group lies around its buttons, which are child windows, and
        // with them above everything painted.
        const RECT group = radioGroupPlace(m_form);
        // An id of 0 means that the form has no group among its children.
        const long groupId = radioGroupIdOnForm(m_form);
        if (groupId && PtInRect(&group, onScreen))
            return AccessibleTarget::child(groupId);
        HWND under = ChildWindowFromPointEx(m_form, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        // ChildWindowFromPointEx returns the form itself when the point is in the form but on no
        // eligible child.
        if (under && under != m_form)
            return AccessibleTarget::ofWindow(under);
        const FormForAccessibility &form = *formForAccessibilityOf(m_form);
        const Density dpi = form.density();
        // The topmost painted control is found first and only then looked up among the children.
        // One that is not listed, such as decoration, therefore covers what lies beneath it and
        // the answer is the form.
        const TControl *top =
            form.form().PaintedControlAt(toDesigned(at.x, dpi), toDesigned(at.y, dpi));
        const std::vector<FormElement> all = formElements(m_form);
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (top && all[i].control == top)
                return AccessibleTarget::child(long(i) + 1);
        }
        return AccessibleTarget::child(CHILDID_SELF); // the form's face, or decoration
    }

    AccessibleTarget navigate(long from, long direction) const override
    {
        // The branches only compute a candidate id, and the range test at the end settles it. With
        // 5 children, next from 5 gives 6 and previous from 1 gives 0, both nothing; with no
        // children, first gives 1 and last gives 0, nothing again.
        const long count = childCount();
        long next = 0;
        if (from == CHILDID_SELF && direction == NAVDIR_FIRSTCHILD)
            next = 1;
        else if (from == CHILDID_SELF && direction == NAVDIR_LASTCHILD)
            next = count;
        else if (from != CHILDID_SELF && direction == NAVDIR_NEXT)
            next = from + 1;
        else if (from != CHILDID_SELF && direction == NAVDIR_PREVIOUS)
            next = from - 1;
        else if (from == CHILDID_SELF)
            return AccessibleTarget::standard();
        else if (const std::optional<Direction> toward = directionOf(direction))
            next = nearestChild(from, *toward);
        else // a child has no children
            return element(from).painted ? AccessibleTarget::nothing()
                                         : AccessibleTarget::refused(E_NOTIMPL);
        return next < 1 || next > count ? AccessibleTarget::nothing()
                                        : AccessibleTarget::child(next);
    }

    HRESULT doDefaultAction(long id) override
    {
        const FormElement found = element(id);
        if (!found.painted || found.painted->defaultAction().empty())
            return DISP_E_MEMBERNOTFOUND;
        // Posted, not called, so the screen reader's call returns before the action runs. The
        // message carries the place among the painted controls, not the child id, as the two lists
        // differ.
        return PostMessageW(m_form, PaintedActionMessage, found.paintedIndex, 0) ? S_OK : E_FAIL;
    }

private:
    // The bridge asks only for ids of children that exist.
    FormElement element(long id) const { return formElements(m_form)[std::size_t(id - 1)]; }

    // Where a child lies on the screen.
    RECT placeOf(const FormElement &child) const
    {
        RECT r{};
        if (child.painted) {
            // BoundsRect is in designed units, so it is scaled to client pixels before it is
            // mapped to the screen.
            r = toDevice(child.control->BoundsRect(), formForAccessibilityOf(m_form)->density());
            MapWindowPoints(m_form, nullptr, reinterpret_cast<POINT *>(&r), 2);
        } else if (child.window) {
            GetWindowRect(child.window, &r);
        } else if (child.isGroup()) {
            r = radioGroupPlace(m_form);
        }
        return r;
    }

    // The child id nearest to a child on one side, painted and windowed
    // children alike; 0 for none.
    long nearestChild(long from, Direction toward) const
    {
        // One place for each child in id order, so that index and id differ by one: from child 3
        // the search starts at index 2, and a find at index 4 is child 5.
        std::vector<TRect> places;
        for (const FormElement &child : formElements(m_form)) {
            const RECT r = placeOf(child);
            places.push_back({r.left, r.top, r.right, r.bottom});
        }
        const std::optional<std::size_t> found =
            nearestInDirection(places, std::size_t(from - 1), toward);
        return found ? long(*found) + 1 : 0;
    }

    // A handle, not a pointer to the form, so a node that a screen reader still holds can find out
    // that the form is gone.
    HWND m_form;
};

} // namespace

LRESULT answerFormAccessibility(HWND form, WPARAM w, LPARAM l)
{
    // The standard object ids are zero or negative as a LONG (OBJID_CLIENT is -4), so a positive
    // one can stand for a child id, as notifyCellChanged sends it.
    if (LONG(l) > 0) {
        // A table's own object, as its cells' events name it.
        const std::vector<FormElement> all = formElements(form);
        const std::size_t index = std::size_t(LONG(l)) - 1;
        if (index < all.size() && all[index].painted && all[index].painted->accessibleCells())
            return answerWithAccessibleObject(form, formElementNode(form, all[index], LONG(l)), w);
        return DefWindowProcW(form, WM_GETOBJECT, w, l);
    }
    if (!StandardAccessible::asksForClient(l))
        return DefWindowProcW(form, WM_GETOBJECT, w, l);
    const LRESULT answer = answerWithAccessibleObject(form, std::make_unique<FormNode>(form), w);
    // A zero answer falls back to the window's default handling.
    return answer ? answer : DefWindowProcW(form, WM_GETOBJECT, w, l);
}
