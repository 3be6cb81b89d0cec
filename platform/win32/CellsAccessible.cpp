#include "CellsAccessible.h"

#include "Dpi.h"
#include "FormElements.h"
#include "FormForAccessibility.h"
#include "PaintedControl.h"
#include "TForm.h"
#include "Unicode.h"

#include <optional>
#include <vector>

namespace {

// The step that a move asks for; none for the moves into and out of a cell.
std::optional<CellMove> cellMoveOf(long direction)
{
    switch (direction) {
    case NAVDIR_NEXT:
        return CellMove::Next;
    case NAVDIR_PREVIOUS:
        return CellMove::Previous;
    case NAVDIR_UP:
        return CellMove::Up;
    case NAVDIR_DOWN:
        return CellMove::Down;
    case NAVDIR_LEFT:
        return CellMove::Left;
    case NAVDIR_RIGHT:
        return CellMove::Right;
    default:
        return std::nullopt;
    }
}

class CellsNode : public AccessibleNode
{
public:
    CellsNode(HWND form, std::size_t index, long idOnForm)
        : m_form(form), m_index(index), m_idOnForm(idOnForm)
    {}

    bool live() const override { return picture().has_value(); }
    long childCount() const override { return picture()->cells->Count(); }

    long role(long id) const override
    {
        return id == CHILDID_SELF ? picture()->driver->accessibleRole() : ROLE_SYSTEM_CELL;
    }

    long state(long id, long shown) const override
    {
        const Picture p = *picture();
        if (id == CHILDID_SELF)
            return p.driver->accessibleState(shown);
        return p.cells->Actions.empty() ? shown | STATE_SYSTEM_READONLY : shown;
    }

    // The table's own default action is none: NVDA, refused by a cell, would
    // otherwise run the table's.
    std::wstring text(AccessibleText which, long id) const override
    {
        const Picture p = *picture();
        if (id == CHILDID_SELF)
            return which == AccessibleText::Name ? p.driver->accessibleName() : std::wstring();
        const CellPlace cell = cellOf(p, id);
        switch (which) {
        case AccessibleText::Name:
            return widened(p.cells->Name(cell.Column, cell.Row));
        case AccessibleText::Description:
            return p.cells->Description ? widened(p.cells->Description(cell.Column, cell.Row))
                                        : std::wstring();
        case AccessibleText::DefaultAction:
            return p.cells->Actions.empty() ? std::wstring()
                                            : widened(p.cells->Actions.front().VerbNow());
        default:
            return {};
        }
    }

    // In device pixels, each edge scaled as the form scales the picture's,
    // so that neighbouring cells meet.
    RECT location(long id) const override
    {
        const Picture p = *picture();
        const TRect whole = p.control->BoundsRect();
        RECT r = toDevice(id == CHILDID_SELF ? whole : p.cells->CellRect(whole, cellOf(p, id)),
                          p.form->density());
        MapWindowPoints(m_form, nullptr, reinterpret_cast<POINT *>(&r), 2);
        return r;
    }

    AccessibleTarget hitTest(POINT onScreen) const override
    {
        const Picture p = *picture();
        ScreenToClient(m_form, &onScreen);
        const Density dpi = p.form->density();
        const std::optional<CellPlace> cell =
            p.cells->CellAt(p.control->BoundsRect(), onScreen.x, onScreen.y,
                            [dpi](int designed) { return toDevice(designed, dpi); });
        return cell ? AccessibleTarget::child(idOf(p, *cell)) : AccessibleTarget::nothing();
    }

    AccessibleTarget navigate(long from, long direction) const override
    {
        const Picture p = *picture();
        if (from == CHILDID_SELF) {
            if (direction == NAVDIR_FIRSTCHILD)
                return AccessibleTarget::child(1);
            if (direction == NAVDIR_LASTCHILD)
                return AccessibleTarget::child(p.cells->Count());
            // Beside the table lie the form's other children.
            return AccessibleTarget::beside();
        }
        if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD)
            return AccessibleTarget::nothing(); // a cell has no children
        const std::optional<CellMove> move = cellMoveOf(direction);
        if (!move)
            return AccessibleTarget::refused(E_INVALIDARG);
        const std::optional<CellPlace> to = p.cells->Moved(cellOf(p, from), *move);
        return to ? AccessibleTarget::child(idOf(p, *to)) : AccessibleTarget::nothing();
    }

    // Posted, so that the screen reader's call returns before the action
    // runs on the window's thread, as every default action here does.
    HRESULT doDefaultAction(long id) override
    {
        if (id == CHILDID_SELF || picture()->cells->Actions.empty())
            return DISP_E_MEMBERNOTFOUND;
        return PostMessageW(m_form, PaintedActionMessage, WPARAM(m_index), LPARAM(id)) ? S_OK
                                                                                       : E_FAIL;
    }

    long idInClient() const override { return m_idOnForm; }

private:
    // The picture as it is now, found again at each question: the form may
    // have gone, or the picture stopped being a table.
    struct Picture
    {
        FormForAccessibility *form = nullptr;
        const TControl *control = nullptr;
        const PaintedControl *driver = nullptr;
        const AccessibleCells *cells = nullptr;
    };

    std::optional<Picture> picture() const
    {
        FormForAccessibility *form = formForAccessibilityOf(m_form);
        if (!form)
            return std::nullopt;
        const std::vector<TControl *> controls = form->form().PaintedControls();
        if (m_index >= controls.size())
            return std::nullopt;
        const PaintedControl *driver = form->paintedFor(controls[m_index]);
        const AccessibleCells *cells = driver ? driver->accessibleCells() : nullptr;
        if (!cells)
            return std::nullopt;
        return Picture{form, controls[m_index], driver, cells};
    }

    // Child ids count from 1, cells from 0; the bridge gives only ids of
    // cells that exist.
    static CellPlace cellOf(const Picture &p, long id) { return *p.cells->CellOf(int(id - 1)); }
    static long idOf(const Picture &p, CellPlace cell) { return *p.cells->IndexOf(cell) + 1; }

    HWND m_form;
    std::size_t m_index;
    long m_idOnForm;
};

} // namespace

std::unique_ptr<AccessibleNode> newCellsNode(HWND form, std::size_t paintedIndex, long idOnForm)
{
    return std::make_unique<CellsNode>(form, paintedIndex, idOnForm);
}
