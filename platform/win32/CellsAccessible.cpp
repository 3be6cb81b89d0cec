#include "CellsAccessible.h"

#include "Dpi.h"
#include "FormAccessible.h"
#include "PaintedControl.h"
#include "PaintingForm.h"
#include "ScreenReaderApi.h"
#include "StandardAccessible.h"
#include "TForm.h"
#include "Unicode.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

class CellsAccessible : public StandardAccessible
{
public:
    CellsAccessible(HWND form, std::size_t index, long idOnForm)
        : StandardAccessible(form), m_index(index), m_idOnForm(idOnForm)
    {}

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override
    {
        return windowObjectAsParent(parent, OBJID_CLIENT, !live());
    }

    HRESULT STDMETHODCALLTYPE get_accChildCount(long *count) override
    {
        if (!count)
            return E_POINTER;
        const std::optional<Picture> picture = live();
        if (!picture)
            return RPC_E_DISCONNECTED;
        *count = picture->count();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        Cell cell;
        if (const HRESULT bad = find(child, cell); bad != S_OK)
            return bad;
        return cell.self ? E_INVALIDARG : S_FALSE; // a cell is an element, not an object
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        return property(
            child, name, [](const Picture &picture) { return picture.driver->accessibleName(); },
            [](const Picture &picture, int column, int row) {
                return widened(picture.cells->Name(column, row));
            });
    }

    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override
    {
        return property(child, description, none, [](const Picture &picture, int column, int row) {
            return picture.cells->Description ? widened(picture.cells->Description(column, row))
                                              : std::wstring();
        });
    }

    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override
    {
        return property(child, value, none, noneOfCell);
    }

    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override
    {
        return property(child, help, none, noneOfCell);
    }

    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override
    {
        return property(child, shortcut, none, noneOfCell);
    }

    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, long *topic) override
    {
        if (!file || !topic)
            return E_POINTER;
        *file = nullptr;
        *topic = 0;
        Cell cell;
        const HRESULT bad = find(child, cell);
        return bad != S_OK ? bad : S_FALSE;
    }

    // The table's own default action is none: NVDA, refused by a cell, would
    // otherwise run the table's.
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        return property(child, action, none, [](const Picture &picture, int, int) {
            return picture.cells->Actions.empty()
                       ? std::wstring()
                       : widened(picture.cells->Actions.front().VerbNow());
        });
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        Cell cell;
        if (const HRESULT bad = find(child, cell); bad != S_OK)
            return bad;
        return number(cell.self ? cell.picture.driver->accessibleRole() : long(ROLE_SYSTEM_CELL),
                      role);
    }

    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override
    {
        Cell cell;
        if (const HRESULT bad = find(child, cell); bad != S_OK)
            return bad;
        const long shown = IsWindowVisible(window()) ? 0 : STATE_SYSTEM_INVISIBLE;
        if (cell.self)
            return number(cell.picture.driver->accessibleState(shown), state);
        return number(cell.picture.cells->Actions.empty() ? shown | STATE_SYSTEM_READONLY : shown,
                      state);
    }

    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *focused) override
    {
        if (!focused)
            return E_POINTER;
        msaa::VariantInit(focused);
        return live() ? S_FALSE : RPC_E_DISCONNECTED; // VT_EMPTY: nothing here has the focus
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
        Cell cell;
        if (const HRESULT bad = find(child, cell); bad != S_OK)
            return bad;
        const RECT r = screenPlace(cell);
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
        const std::optional<Picture> picture = live();
        if (!picture)
            return RPC_E_DISCONNECTED;
        POINT at{x, y};
        ScreenToClient(window(), &at);
        const Density dpi = picture->form->dpi();
        const TRect place = picture->control->BoundsRect();
        const int designedX = toDesigned(at.x, dpi) - place.Left;
        const int designedY = toDesigned(at.y, dpi) - place.Top;
        if (designedX < 0 || designedY < 0 || designedX >= place.Width() ||
            designedY >= place.Height())
            return S_FALSE; // VT_EMPTY: not on the table
        const int column = std::min(designedX * picture->cells->Columns / place.Width(),
                                    picture->cells->Columns - 1);
        const int row =
            std::min(designedY * picture->cells->Rows / place.Height(), picture->cells->Rows - 1);
        // The cell's own place decides at its edges, as accLocation gives it.
        for (int c = std::max(column - 1, 0);
             c <= std::min(column + 1, picture->cells->Columns - 1); ++c) {
            for (int r = std::max(row - 1, 0); r <= std::min(row + 1, picture->cells->Rows - 1);
                 ++r) {
                Cell candidate{false, *picture, c, r};
                RECT onScreen = screenPlace(candidate);
                if (PtInRect(&onScreen, POINT{x, y}))
                    return number(picture->idOf(c, r), child);
            }
        }
        return number(picture->idOf(column, row), child);
    }

    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT *end) override
    {
        if (!end)
            return E_POINTER;
        msaa::VariantInit(end);
        Cell cell;
        if (const HRESULT bad = find(start, cell); bad != S_OK)
            return bad;
        const Picture &picture = cell.picture;
        if (cell.self) {
            if (direction == NAVDIR_FIRSTCHILD)
                return number(1, end);
            if (direction == NAVDIR_LASTCHILD)
                return number(picture.count(), end);
            // Beside the table lie the form's other children.
            return besideInClient(m_idOnForm, direction, end);
        }
        int column = cell.column;
        int row = cell.row;
        switch (direction) {
        case NAVDIR_NEXT: { // row by row, as the ids count
            const long next = picture.idOf(column, row) + 1;
            return next <= picture.count() ? number(next, end) : S_FALSE;
        }
        case NAVDIR_PREVIOUS: {
            const long previous = picture.idOf(column, row) - 1;
            return previous >= 1 ? number(previous, end) : S_FALSE;
        }
        case NAVDIR_UP:
            --row;
            break;
        case NAVDIR_DOWN:
            ++row;
            break;
        case NAVDIR_LEFT:
            --column;
            break;
        case NAVDIR_RIGHT:
            ++column;
            break;
        case NAVDIR_FIRSTCHILD:
        case NAVDIR_LASTCHILD:
            return S_FALSE; // a cell has no children
        default:
            return E_INVALIDARG;
        }
        if (column < 0 || row < 0 || column >= picture.cells->Columns || row >= picture.cells->Rows)
            return S_FALSE;
        return number(picture.idOf(column, row), end);
    }

    // Posted, so that the screen reader's call returns before the action
    // runs on the window's thread, as every default action here does.
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        Cell cell;
        if (const HRESULT bad = find(child, cell); bad != S_OK)
            return bad;
        if (cell.self || cell.picture.cells->Actions.empty())
            return DISP_E_MEMBERNOTFOUND;
        return PostMessageW(window(), PaintedActionMessage, WPARAM(m_index),
                            LPARAM(cell.picture.idOf(cell.column, cell.row)))
                   ? S_OK
                   : E_FAIL;
    }

    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT child) override
    {
        Cell cell;
        const HRESULT bad = find(child, cell);
        return bad != S_OK ? bad : DISP_E_MEMBERNOTFOUND;
    }

    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR) override
    {
        Cell cell;
        const HRESULT bad = find(child, cell);
        return bad != S_OK ? bad : DISP_E_MEMBERNOTFOUND;
    }

    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR) override
    {
        Cell cell;
        const HRESULT bad = find(child, cell);
        return bad != S_OK ? bad : DISP_E_MEMBERNOTFOUND;
    }

private:
    // The picture as it is now, found again at each call: the form may have
    // gone, or the picture stopped being a table.
    struct Picture
    {
        PaintingForm *form = nullptr;
        const TControl *control = nullptr;
        const PaintedControl *driver = nullptr;
        const AccessibleCells *cells = nullptr;

        long count() const { return long(cells->Columns) * cells->Rows; }
        long idOf(int column, int row) const { return long(row) * cells->Columns + column + 1; }
    };

    struct Cell
    {
        bool self = false;
        Picture picture;
        int column = 0;
        int row = 0;
    };

    std::optional<Picture> live() const
    {
        PaintingForm *form = windowGone() ? nullptr : paintingFormOf(window());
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

    // S_OK with the cell found; E_INVALIDARG for an id that names no cell,
    // whatever a screen reader sends.
    HRESULT find(const VARIANT &child, Cell &found) const
    {
        const std::optional<Picture> picture = live();
        if (!picture)
            return RPC_E_DISCONNECTED;
        if (child.vt != VT_I4)
            return E_INVALIDARG;
        found.picture = *picture;
        if (child.lVal == CHILDID_SELF) {
            found.self = true;
            return S_OK;
        }
        if (child.lVal < 1 || child.lVal > picture->count())
            return E_INVALIDARG;
        found.column = int((child.lVal - 1) % picture->cells->Columns);
        found.row = int((child.lVal - 1) / picture->cells->Columns);
        return S_OK;
    }

    // On the screen in device pixels, each edge scaled as the form scales
    // the picture's, so that neighbouring cells meet.
    RECT screenPlace(const Cell &cell) const
    {
        const TRect place = cell.picture.control->BoundsRect();
        TRect designed = place;
        if (!cell.self) {
            const int columns = cell.picture.cells->Columns;
            const int rows = cell.picture.cells->Rows;
            designed = {place.Left + cell.column * place.Width() / columns,
                        place.Top + cell.row * place.Height() / rows,
                        place.Left + (cell.column + 1) * place.Width() / columns,
                        place.Top + (cell.row + 1) * place.Height() / rows};
        }
        RECT r = toDevice(designed, cell.picture.form->dpi());
        MapWindowPoints(window(), nullptr, reinterpret_cast<POINT *>(&r), 2);
        return r;
    }

    static std::wstring none(const Picture &) { return {}; }
    static std::wstring noneOfCell(const Picture &, int, int) { return {}; }

    template <class OfSelf, class OfCell>
    HRESULT property(const VARIANT &child, BSTR *out, OfSelf ofSelf, OfCell ofCell) const
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        Cell cell;
        if (const HRESULT bad = find(child, cell); bad != S_OK)
            return bad;
        return text(cell.self ? ofSelf(cell.picture) : ofCell(cell.picture, cell.column, cell.row),
                    out);
    }

    std::size_t m_index;
    long m_idOnForm;
};

} // namespace

IDispatch *newCellsAccessible(HWND form, std::size_t paintedIndex, long idOnForm)
{
    auto *object = new CellsAccessible(form, paintedIndex, idOnForm);
    return static_cast<IAccessible *>(object);
}

LRESULT answerCellsAccessibility(HWND form, std::size_t paintedIndex, long idOnForm, WPARAM w)
{
    return StandardAccessible::answer(new CellsAccessible(form, paintedIndex, idOnForm), w);
}
