/*
 * Lists the form's children for accessibility and raises the events that name them. The child id
 * is the place in AccessibleChildren plus one, both in the list and in the events, so an event
 * leads a screen reader back to the same child. An entry with a null control is the radio group.
 * When the window has no form behind it, lists are empty, ids are 0 and no event is raised.
 */
#include "FormElements.h"

#include "FormChild.h"
#include "FormForAccessibility.h"
#include "PaintedControl.h"
#include "TForm.h"

#include <algorithm>

namespace {

// The form's window of a windowed control, or null.
HWND windowOf(HWND form, const TControl *control)
{
    // Looks through direct children only, and passes over windows with no FormChild attached.
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const FormChild *found = formChildOf(child);
        if (found && &found->control() == control)
            return child;
    }
    return nullptr;
}

// The child id of a control, or of the group for null, on the form's object;
// 0 for none. Raised at every change of a stroke, so no window is asked.
long idOf(const FormForAccessibility *painting, const TControl *control)
{
    if (!painting)
        return 0;
    const std::vector<TForm::AccessibleChild> all = painting->form().AccessibleChildren();
    const auto found = std::find_if(
        all.begin(), all.end(), [control](const auto &child) { return child.Control == control; });
    return found == all.end() ? 0 : long(found - all.begin()) + 1;
}

const FormForAccessibility *paintingOf(HWND form)
{
    return form ? formForAccessibilityOf(form) : nullptr;
}

} // namespace

std::vector<FormElement> formElements(HWND form)
{
    const FormForAccessibility *painting = paintingOf(form);
    std::vector<FormElement> found;
    if (!painting)
        return found;
    const std::vector<TControl *> painted = painting->form().PaintedControls();
    for (const TForm::AccessibleChild &child : painting->form().AccessibleChildren()) {
        FormElement element{child.Control};
        if (child.Control && !child.Control->Windowed()) {
            element.painted = painting->paintedFor(child.Control);
            // The place among all painted controls, which can differ from the child's own place in
            // this list.
            element.paintedIndex = std::size_t(
                std::find(painted.begin(), painted.end(), child.Control) - painted.begin());
        } else if (child.Control) {
            element.window = windowOf(form, child.Control);
        }
        found.push_back(element);
    }
    return found;
}

std::vector<HWND> radioGroupWindows(HWND form)
{
    const FormForAccessibility *painting = paintingOf(form);
    std::vector<HWND> found;
    if (!painting)
        return found;
    for (const TControl *button : painting->form().ReadRadioGroup()) {
        // A button whose window is not found is left out of the group.
        if (HWND window = windowOf(form, button))
            found.push_back(window);
    }
    return found;
}

long radioGroupIdOnForm(HWND form)
{
    return idOf(paintingOf(form), nullptr);
}

RECT radioGroupPlace(HWND form)
{
    RECT all{};
    // UnionRect ignores an empty rectangle, so the zeros at the start do not pull the result to
    // the screen's corner: (10,10,50,30) and (10,35,70,55) give (10,10,70,55).
    for (HWND button : radioGroupWindows(form)) {
        RECT r;
        GetWindowRect(button, &r);
        UnionRect(&all, &all, &r);
    }
    return all;
}

void notifyPaintedChanged(HWND form, const TControl &control, DWORD event)
{
    const long id = idOf(paintingOf(form), &control);
    // Child id 0 would name the form itself, so a control that is not among the children raises
    // nothing.
    if (id > 0)
        NotifyWinEvent(event, form, OBJID_CLIENT, id);
}

void notifyCellChanged(HWND form, const TControl &table, int column, int row)
{
    const FormForAccessibility *painting = paintingOf(form);
    const long tableId = idOf(painting, &table);
    // A positive id also proves that painting is not null.
    const PaintedControl *driver = tableId > 0 ? painting->paintedFor(&table) : nullptr;
    const AccessibleCells *cells = driver ? driver->accessibleCells() : nullptr;
    const std::optional<int> index = cells ? cells->IndexOf({column, row}) : std::nullopt;
    // The object id is the table's child id, which answerFormAccessibility resolves to the table's
    // own object. Cell index 0 is sent as child 1, since 0 would mean the table.
    if (index)
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, form, tableId, *index + 1);
}
