#include "FormAccessible.h"

#include "CellsAccessible.h"
#include "Dpi.h"
#include "FormChild.h"
#include "GroupAccessible.h"
#include "NavigationDirection.h"
#include "NearestInDirection.h"
#include "PaintedControl.h"
#include "PaintingForm.h"
#include "ScreenReaderApi.h"
#include "StandardAccessible.h"
#include "TControl.h"
#include "TForm.h"
#include "Unicode.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

// A painted control that a screen reader is told of, and its driver, which
// describes it.
struct Painted
{
    const TControl *control = nullptr;
    const PaintedControl *driver = nullptr;
};

// Decoration, which screen readers skip, is left out, as on Linux.
std::vector<Painted> paintedChildren(const PaintingForm &form)
{
    std::vector<Painted> found;
    for (const TControl *control : form.form().PaintedControls()) {
        const PaintedControl *driver = form.paintedFor(control);
        if (driver && !control->Decoration())
            found.push_back({control, driver});
    }
    return found;
}

// The painted control's place among the form's painted controls in the
// stored order, decoration included, which its default action is posted
// with; -1 if it is none of them.
WPARAM paintedIndexOf(const PaintingForm &form, const TControl *control)
{
    const std::vector<TControl *> controls = form.form().PaintedControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i] == control)
            return i;
    }
    return WPARAM(-1);
}

// The painted control's child id on the form's object; 0 for decoration.
long childIdOf(const PaintingForm &form, const TControl &control)
{
    const std::vector<Painted> painted = paintedChildren(form);
    for (std::size_t i = 0; i < painted.size(); ++i) {
        if (painted[i].control == &control)
            return long(i + 1);
    }
    return 0;
}

// The child windows, in the system's order, as the standard object lists
// them.
std::vector<HWND> windowedChildren(HWND form)
{
    std::vector<HWND> found;
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        found.push_back(child);
    return found;
}

// Whether a child window is one of the radio buttons that the form reads as
// one group (TForm::RadioGroupName).
bool inReadGroup(const PaintingForm &form, HWND child)
{
    const FormChild *control = formChildOf(child);
    return control && control->control().InRadioGroup() && !form.form().RadioGroupName().empty();
}

// What a child id stands for: the form itself, a painted control, a child
// window, or the group of radio buttons (GroupAccessible).
struct Child
{
    bool self = false;
    std::optional<Painted> painted;
    HWND window = nullptr;
    bool group = false;
};

// The form's children in the order of their ids, from 1: the painted
// controls, then the child windows, the group's buttons as the group in the
// place of its first.
std::vector<Child> childrenOf(const PaintingForm &form, HWND window)
{
    std::vector<Child> all;
    for (const Painted &painted : paintedChildren(form))
        all.push_back({false, painted, nullptr, false});
    bool grouped = false;
    for (HWND child : windowedChildren(window)) {
        if (!inReadGroup(form, child))
            all.push_back({false, std::nullopt, child, false});
        else if (!std::exchange(grouped, true))
            all.push_back({false, std::nullopt, nullptr, true});
    }
    return all;
}

// The group's place on the screen: the smallest rectangle around its
// buttons.
RECT groupPlace(HWND form)
{
    RECT all{};
    for (HWND button : radioGroupWindows(form)) {
        RECT r;
        GetWindowRect(button, &r);
        UnionRect(&all, &all, &r);
    }
    return all;
}

class FormAccessible : public StandardAccessible
{
public:
    explicit FormAccessible(HWND window) : StandardAccessible(window) {}

    HRESULT STDMETHODCALLTYPE get_accChildCount(long *count) override
    {
        if (!count)
            return E_POINTER;
        PaintingForm *form = liveForm();
        if (!form)
            return RPC_E_DISCONNECTED;
        *count = long(children(*form).size());
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        Child found;
        if (const HRESULT bad = find(child, found); bad != S_OK)
            return bad;
        if (found.self)
            return E_INVALIDARG;
        if (found.painted) {
            // A table of cells is an object of its own, made only now.
            if (!found.painted->driver->accessibleCells())
                return S_FALSE; // an element, not an object
            *object = newCellsAccessible(window(), paintedIndex(*found.painted), child.lVal);
            return S_OK;
        }
        if (found.group) {
            *object = newGroupAccessible(window(), child.lVal);
            return S_OK;
        }
        return msaa::AccessibleObjectFromWindow(found.window, DWORD(OBJID_WINDOW), IID_IDispatch,
                                                reinterpret_cast<void **>(object));
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        return property(child, name, &IAccessible::get_accName,
                        [](const Painted &painted) { return painted.driver->accessibleName(); });
    }

    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override
    {
        return property(child, value, &IAccessible::get_accValue,
                        [](const Painted &painted) { return painted.driver->accessibleValue(); });
    }

    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override
    {
        return property(child, description, &IAccessible::get_accDescription,
                        [](const Painted &) { return std::wstring(); });
    }

    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override
    {
        return property(child, help, &IAccessible::get_accHelp,
                        [](const Painted &) { return std::wstring(); });
    }

    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override
    {
        return property(child, shortcut, &IAccessible::get_accKeyboardShortcut,
                        [](const Painted &) { return std::wstring(); });
    }

    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        return property(child, action, &IAccessible::get_accDefaultAction,
                        [](const Painted &painted) { return painted.driver->defaultAction(); });
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        Child found;
        if (const HRESULT bad = find(child, found); bad != S_OK)
            return bad;
        if (found.self)
            return StandardAccessible::get_accRole(child, role);
        if (found.painted)
            return number(found.painted->driver->accessibleRole(), role);
        if (found.group)
            return number(ROLE_SYSTEM_GROUPING, role);
        return askClientOf(found.window, [role](IAccessible &object, VARIANT self) {
            return object.get_accRole(self, role);
        });
    }

    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override
    {
        Child found;
        if (const HRESULT bad = find(child, found); bad != S_OK)
            return bad;
        if (found.self)
            return StandardAccessible::get_accState(child, state);
        const long shown = IsWindowVisible(window()) ? 0 : STATE_SYSTEM_INVISIBLE;
        if (found.painted)
            return number(found.painted->driver->accessibleState(shown), state);
        if (found.group)
            return number(shown, state);
        return askClientOf(found.window, [state](IAccessible &object, VARIANT self) {
            return object.get_accState(self, state);
        });
    }

    HRESULT STDMETHODCALLTYPE accLocation(long *left, long *top, long *width, long *height,
                                          VARIANT child) override
    {
        if (!left || !top || !width || !height)
            return E_POINTER;
        Child found;
        if (const HRESULT bad = find(child, found); bad != S_OK)
            return bad;
        if (found.self)
            return StandardAccessible::accLocation(left, top, width, height, child);
        const RECT r = screenPlace(found);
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
        PaintingForm *form = liveForm();
        if (!form)
            return RPC_E_DISCONNECTED;
        POINT at{x, y};
        ScreenToClient(window(), &at);
        RECT client;
        GetClientRect(window(), &client);
        if (!PtInRect(&client, at))
            return S_FALSE; // VT_EMPTY: not in this object
        // The group lies around its buttons, which are child windows, and
        // with them above everything painted.
        const RECT group = groupPlace(window());
        POINT onScreen{x, y};
        if (PtInRect(&group, onScreen)) {
            const std::vector<Child> all = children(*form);
            for (std::size_t i = 0; i < all.size(); ++i) {
                if (all[i].group) {
                    child->vt = VT_DISPATCH;
                    child->pdispVal = newGroupAccessible(window(), long(i + 1));
                    return S_OK;
                }
            }
        }
        const std::vector<HWND> windows = windowedChildren(window());
        HWND under = ChildWindowFromPointEx(window(), at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        for (HWND candidate : windows) {
            if (candidate == under) {
                child->vt = VT_DISPATCH;
                return msaa::AccessibleObjectFromWindow(
                    candidate, DWORD(OBJID_WINDOW), IID_IDispatch,
                    reinterpret_cast<void **>(&child->pdispVal));
            }
        }
        const Density dpi = form->dpi();
        const TControl *top =
            form->form().PaintedControlAt(toDesigned(at.x, dpi), toDesigned(at.y, dpi));
        const std::vector<Painted> painted = paintedChildren(*form);
        for (std::size_t i = 0; i < painted.size(); ++i) {
            if (painted[i].control != top)
                continue;
            if (painted[i].driver->accessibleCells()) {
                child->vt = VT_DISPATCH;
                child->pdispVal =
                    newCellsAccessible(window(), paintedIndex(painted[i]), long(i + 1));
                return S_OK;
            }
            return number(long(i + 1), child);
        }
        return number(CHILDID_SELF, child); // the form's face, or decoration
    }

    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT *end) override
    {
        if (!end)
            return E_POINTER;
        msaa::VariantInit(end);
        Child found;
        if (const HRESULT bad = find(start, found); bad != S_OK)
            return bad;
        long count = 0;
        get_accChildCount(&count);
        long next = 0;
        if (found.self && direction == NAVDIR_FIRSTCHILD)
            next = 1;
        else if (found.self && direction == NAVDIR_LASTCHILD)
            next = count;
        else if (!found.self && direction == NAVDIR_NEXT)
            next = start.lVal + 1;
        else if (!found.self && direction == NAVDIR_PREVIOUS)
            next = start.lVal - 1;
        else if (found.self)
            return StandardAccessible::accNavigate(direction, start, end);
        else if (const std::optional<Direction> toward = directionOf(direction))
            next = nearestChild(start.lVal, *toward);
        else
            return found.painted ? S_FALSE : E_NOTIMPL; // a child has no children
        if (next < 1 || next > count)
            return S_FALSE;
        VARIANT id;
        msaa::VariantInit(&id);
        id.vt = VT_I4;
        id.lVal = next;
        IDispatch *object = nullptr;
        if (get_accChild(id, &object) == S_OK && object) {
            end->vt = VT_DISPATCH;
            end->pdispVal = object;
            return S_OK;
        }
        return number(next, end);
    }

    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        Child found;
        if (const HRESULT bad = find(child, found); bad != S_OK)
            return bad;
        if (found.self)
            return StandardAccessible::accDoDefaultAction(child);
        if (found.group)
            return DISP_E_MEMBERNOTFOUND;
        if (found.painted) {
            if (found.painted->driver->defaultAction().empty())
                return DISP_E_MEMBERNOTFOUND;
            return PostMessageW(window(), PaintedActionMessage, paintedIndex(*found.painted), 0)
                       ? S_OK
                       : E_FAIL;
        }
        return askClientOf(found.window, [](IAccessible &object, VARIANT self) {
            return object.accDoDefaultAction(self);
        });
    }

    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        Child found;
        if (const HRESULT bad = find(child, found); bad != S_OK)
            return bad;
        if (found.self)
            return StandardAccessible::accSelect(flags, child);
        return found.painted || found.group
                   ? DISP_E_MEMBERNOTFOUND
                   : askClientOf(found.window, [flags](IAccessible &object, VARIANT self) {
                         return object.accSelect(flags, self);
                     });
    }

    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR) override
    {
        Child found;
        const HRESULT bad = find(child, found);
        return bad != S_OK ? bad : DISP_E_MEMBERNOTFOUND;
    }

    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        Child found;
        if (const HRESULT bad = find(child, found); bad != S_OK)
            return bad;
        if (found.self || found.painted || found.group)
            return DISP_E_MEMBERNOTFOUND;
        return askClientOf(found.window, [value](IAccessible &object, VARIANT self) {
            return object.put_accValue(self, value);
        });
    }

private:
    PaintingForm *liveForm() const { return windowGone() ? nullptr : paintingFormOf(window()); }

    // Where a child lies on the screen, as accLocation tells it.
    RECT screenPlace(const Child &child) const
    {
        RECT r{};
        if (child.painted) {
            r = toDevice(child.painted->control->BoundsRect(), liveForm()->dpi());
            MapWindowPoints(window(), nullptr, reinterpret_cast<POINT *>(&r), 2);
        } else if (child.window) {
            GetWindowRect(child.window, &r);
        } else if (child.group) {
            r = groupPlace(window());
        }
        return r;
    }

    // The child id nearest to a child on one side, painted and windowed
    // children alike; 0 for none.
    long nearestChild(long from, Direction toward) const
    {
        std::vector<TRect> places;
        for (const Child &child : children(*liveForm())) {
            const RECT r = screenPlace(child);
            places.push_back({r.left, r.top, r.right, r.bottom});
        }
        const std::optional<std::size_t> found =
            nearestInDirection(places, std::size_t(from - 1), toward);
        return found ? long(*found) + 1 : 0;
    }

    std::vector<Child> children(const PaintingForm &form) const
    {
        return childrenOf(form, window());
    }

    // S_OK with the child found; E_INVALIDARG for an id that names no child,
    // whatever a screen reader sends.
    HRESULT find(const VARIANT &child, Child &found) const
    {
        PaintingForm *form = liveForm();
        if (!form)
            return RPC_E_DISCONNECTED;
        if (child.vt != VT_I4)
            return E_INVALIDARG;
        if (child.lVal == CHILDID_SELF) {
            found.self = true;
            return S_OK;
        }
        const std::vector<Child> all = children(*form);
        if (child.lVal >= 1 && child.lVal <= long(all.size())) {
            found = all[std::size_t(child.lVal - 1)];
            return S_OK;
        }
        return E_INVALIDARG;
    }

    WPARAM paintedIndex(const Painted &painted) const
    {
        return paintedIndexOf(*liveForm(), painted.control);
    }

    template <class Own>
    HRESULT property(const VARIANT &child, BSTR *out,
                     HRESULT (STDMETHODCALLTYPE IAccessible::*ask)(VARIANT, BSTR *), Own own)
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        Child found;
        if (const HRESULT bad = find(child, found); bad != S_OK)
            return bad;
        if (found.self)
            return (standard().*ask)(child, out);
        if (found.painted)
            return text(own(*found.painted), out);
        if (found.group)
            return text(ask == &IAccessible::get_accName
                            ? widened(liveForm()->form().RadioGroupName())
                            : std::wstring(),
                        out);
        return askClientOf(found.window, [out, ask](IAccessible &object, VARIANT self) {
            return (object.*ask)(self, out);
        });
    }
};

} // namespace

LRESULT answerFormAccessibility(HWND form, WPARAM w, LPARAM l)
{
    if (LONG(l) > 0) {
        // A table's own object, as its cells' events name it.
        const PaintingForm *painting = paintingFormOf(form);
        const std::vector<Painted> painted =
            painting ? paintedChildren(*painting) : std::vector<Painted>();
        const std::size_t index = std::size_t(LONG(l)) - 1;
        if (index < painted.size() && painted[index].driver->accessibleCells())
            return answerCellsAccessibility(form, paintedIndexOf(*painting, painted[index].control),
                                            LONG(l), w);
        return DefWindowProcW(form, WM_GETOBJECT, w, l);
    }
    if (!StandardAccessible::asksForClient(l))
        return DefWindowProcW(form, WM_GETOBJECT, w, l);
    const LRESULT answer = StandardAccessible::answer(new FormAccessible(form), w);
    return answer ? answer : DefWindowProcW(form, WM_GETOBJECT, w, l);
}

void notifyPaintedChanged(HWND form, const TControl &control, DWORD event)
{
    const PaintingForm *painting = form ? paintingFormOf(form) : nullptr;
    const long id = painting ? childIdOf(*painting, control) : 0;
    if (id > 0)
        NotifyWinEvent(event, form, OBJID_CLIENT, id);
}

void notifyCellChanged(HWND form, const TControl &table, int column, int row)
{
    const PaintingForm *painting = form ? paintingFormOf(form) : nullptr;
    const long tableId = painting ? childIdOf(*painting, table) : 0;
    const PaintedControl *driver = painting ? painting->paintedFor(&table) : nullptr;
    const AccessibleCells *cells = driver ? driver->accessibleCells() : nullptr;
    if (tableId > 0 && cells)
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, form, tableId,
                       long(row) * cells->Columns + column + 1);
}

std::vector<HWND> radioGroupWindows(HWND form)
{
    const PaintingForm *painting = form ? paintingFormOf(form) : nullptr;
    std::vector<HWND> found;
    if (!painting)
        return found;
    for (HWND child : windowedChildren(form)) {
        if (inReadGroup(*painting, child))
            found.push_back(child);
    }
    return found;
}

long radioGroupIdOnForm(HWND form)
{
    const PaintingForm *painting = form ? paintingFormOf(form) : nullptr;
    if (!painting)
        return 0;
    const std::vector<Child> all = childrenOf(*painting, form);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].group)
            return long(i + 1);
    }
    return 0;
}
