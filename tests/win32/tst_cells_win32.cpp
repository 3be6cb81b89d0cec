// The map as a table of cells through MSAA, in the editor's own process: the
// table object that the form's object hands out for the map, its 400 cells'
// names, descriptions, places and default actions, and what those actions
// do to the model, the picture's owner and the markers. The cross-process
// session (wine-e2e/msaa.sh) reads the same through COM; this one looks at
// the model behind it as well. Run under Wine, on the session's X server.
#include "HeldCom.h"
#include "MapCells.h"
#include "Narrow.h"
#include "ShownEditor.h"

#include <doctest/doctest.h>

#include <oleacc.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {

std::wstring nameOf(IAccessible &object, long id)
{
    return textOf(object, &IAccessible::get_accName, id);
}

std::wstring actionOf(IAccessible &object, long id)
{
    return textOf(object, &IAccessible::get_accDefaultAction, id);
}

long cellId(int column, int row)
{
    return row * GridSize + column + 1;
}

// The form's object, and the map's table object from it: the map is the
// form's first child id.
struct Objects
{
    ShownEditor editor;
    Held<IAccessible> form;
    Held<IAccessible> table;

    Objects()
    {
        editor.settle();
        REQUIRE(SUCCEEDED(AccessibleObjectFromWindow(editor.window(), DWORD(OBJID_CLIENT),
                                                     IID_IAccessible,
                                                     reinterpret_cast<void **>(&form.p))));
        REQUIRE(nameOf(*form.p, 1) == L"Map");
        Held<IDispatch> child;
        REQUIRE(form->get_accChild(childId(1), &child.p) == S_OK);
        REQUIRE(child.p);
        REQUIRE(
            SUCCEEDED(child->QueryInterface(IID_IAccessible, reinterpret_cast<void **>(&table.p))));
    }

    // A default action runs once the window's messages are handled.
    void doDefaultAction(IAccessible &object, long id)
    {
        REQUIRE(object.accDoDefaultAction(childId(id)) == S_OK);
        editor.settle();
    }

    long formChildNamed(const std::wstring &name)
    {
        long count = 0;
        form->get_accChildCount(&count);
        for (long id = 1; id <= count; ++id) {
            if (nameOf(*form.p, id).rfind(name, 0) == 0)
                return id;
        }
        FAIL("no child named " << std::string(name.begin(), name.end()));
        return 0;
    }
};

} // namespace

TEST_CASE("the map's table object: its size, its cells' names, descriptions, roles and places")
{
    Objects o;
    VARIANT role;
    REQUIRE(o.table->get_accRole(childId(CHILDID_SELF), &role) == S_OK);
    CHECK(role.lVal == ROLE_SYSTEM_TABLE);
    long count = 0;
    REQUIRE(o.table->get_accChildCount(&count) == S_OK);
    CHECK(count == GridSize * GridSize);

    const UINT dpi = o.editor.dpi();
    POINT origin{0, 0};
    ClientToScreen(o.editor.window(), &origin);
    struct Case
    {
        int column, row;
        const wchar_t *description;
    };
    for (const Case &c : {Case{0, 0, L"column 1, row 1"}, Case{19, 0, L"column 20, row 1"},
                          Case{4, 2, L"column 5, row 3"}, Case{19, 19, L"column 20, row 20"}}) {
        CAPTURE(c.column);
        CAPTURE(c.row);
        const long id = cellId(c.column, c.row);
        CHECK(nameOf(*o.table.p, id) == L"Empty");
        CHECK(textOf(*o.table.p, &IAccessible::get_accDescription, id) == c.description);
        CHECK(actionOf(*o.table.p, id) == L"Paint");
        REQUIRE(o.table->get_accRole(childId(id), &role) == S_OK);
        CHECK(role.lVal == ROLE_SYSTEM_CELL);
        VARIANT state;
        REQUIRE(o.table->get_accState(childId(id), &state) == S_OK);
        CHECK((state.lVal & STATE_SYSTEM_INVISIBLE) == 0);
        long left = 0, top = 0, width = 0, height = 0;
        REQUIRE(o.table->accLocation(&left, &top, &width, &height, childId(id)) == S_OK);
        const RECT place = scaled(TRect{o.editor.form.Image1->Left() + c.column * CellSize,
                                        o.editor.form.Image1->Top() + c.row * CellSize,
                                        o.editor.form.Image1->Left() + (c.column + 1) * CellSize,
                                        o.editor.form.Image1->Top() + (c.row + 1) * CellSize},
                                  dpi);
        CHECK(left == origin.x + place.left);
        CHECK(top == origin.y + place.top);
        CHECK(width == place.right - place.left);
        CHECK(height == place.bottom - place.top);
        VARIANT hit;
        REQUIRE(o.table->accHitTest(left + width / 2, top + height / 2, &hit) == S_OK);
        CHECK(hit.vt == VT_I4);
        CHECK(hit.lVal == id);
    }
}

// READONLY tells a screen reader that nothing can be done with a cell, so it
// offers no action there; INVISIBLE that the window showing it is hidden.
TEST_CASE("a cell is read-only only when it has no action, and invisible with its window")
{
    Objects o;
    TImage &map = *o.editor.form.Image1;
    const AccessibleCells paintable = map.Cells();
    AccessibleCells withoutActions = paintable;
    withoutActions.Actions.clear();
    struct Case
    {
        const char *what;
        const AccessibleCells *cells;
        bool shown;
        bool readOnly;
    };
    for (const Case &c : {Case{"paintable, shown", &paintable, true, false},
                          Case{"paintable, hidden", &paintable, false, false},
                          Case{"no actions, shown", &withoutActions, true, true},
                          Case{"no actions, hidden", &withoutActions, false, true}}) {
        CAPTURE(std::string(c.what));
        map.setAccessibleCells(*c.cells);
        ShowWindow(o.editor.window(), c.shown ? SW_SHOW : SW_HIDE);
        o.editor.settle();
        REQUIRE(bool(IsWindowVisible(o.editor.window())) == c.shown);
        for (long id : {cellId(0, 0), cellId(4, 2), cellId(19, 19)}) {
            CAPTURE(id);
            VARIANT state;
            VariantInit(&state);
            REQUIRE(o.table->get_accState(childId(id), &state) == S_OK);
            REQUIRE(state.vt == VT_I4);
            CHECK(((state.lVal & STATE_SYSTEM_READONLY) != 0) == c.readOnly);
            CHECK(((state.lVal & STATE_SYSTEM_INVISIBLE) != 0) == !c.shown);
            // A read-only cell offers no default action; a paintable one does.
            CHECK(actionOf(*o.table.p, id).empty() == c.readOnly);
        }
    }
}

// MSAA: S_FALSE with VT_EMPTY when neither the object nor any of its
// children has the focus, or is selected. The map is painted on the form's
// client area, and its cells take neither.
TEST_CASE("the table reports no focus and no selection")
{
    Objects o;
    struct Case
    {
        const char *what;
        HRESULT (STDMETHODCALLTYPE IAccessible::*ask)(VARIANT *);
    };
    for (const Case &c : {Case{"focus", &IAccessible::get_accFocus},
                          Case{"selection", &IAccessible::get_accSelection}}) {
        CAPTURE(std::string(c.what));
        VARIANT found;
        VariantInit(&found);
        found.vt = VT_I4; // to be emptied
        found.lVal = 1;
        CHECK((o.table.p->*c.ask)(&found) == S_FALSE);
        CHECK(found.vt == VT_EMPTY);
        VariantClear(&found);
    }
}

TEST_CASE("ids that name no cell are refused, and the table itself has no action")
{
    Objects o;
    for (long id : {-1L, long(GridSize * GridSize + 1)}) {
        CAPTURE(id);
        BSTR name = nullptr;
        CHECK(o.table->get_accName(childId(id), &name) == E_INVALIDARG);
        CHECK(o.table->accDoDefaultAction(childId(id)) == E_INVALIDARG);
    }
    CHECK(o.table->accDoDefaultAction(childId(CHILDID_SELF)) == DISP_E_MEMBERNOTFOUND);
}

TEST_CASE("a cell's default action paints it with the chosen tile, as the pointer does")
{
    Objects o;
    o.editor.form.RadioButton2->setChecked(true); // Brick
    o.editor.settle();
    o.doDefaultAction(*o.table.p, cellId(6, 2));
    CHECK(nameOf(*o.table.p, cellId(6, 2)) == L"Brick");
    CHECK(Map.readCell(6, 2) == Tile::Brick);
    // Its neighbours keep what they held.
    CHECK(nameOf(*o.table.p, cellId(5, 2)) == L"Empty");
    CHECK(nameOf(*o.table.p, cellId(6, 3)) == L"Empty");
}

TEST_CASE("each marker is picked up by its default action and put down by a cell's")
{
    Objects o;
    struct Case
    {
        const wchar_t *marker;
        TImage *TForm1::*image;
        int column, row;
        const wchar_t *verb;
        const wchar_t *name;
    };
    for (const Case &c :
         {Case{L"Tank", &TForm1::Image9, 0, 0, L"Put the tank here", L"Empty, tank"},
          Case{L"Flag", &TForm1::Image8, 19, 19, L"Put the flag here", L"Empty, flag"}}) {
        CAPTURE(std::string(c.marker, c.marker + wcslen(c.marker)));
        const long marker = o.formChildNamed(c.marker);
        CHECK(actionOf(*o.form.p, marker) == L"Pick up");
        o.doDefaultAction(*o.form.p, marker);
        CHECK(actionOf(*o.table.p, cellId(c.column, c.row)) == c.verb);
        o.doDefaultAction(*o.table.p, cellId(c.column, c.row));
        CHECK(nameOf(*o.table.p, cellId(c.column, c.row)) == c.name);
        CHECK(markerCell(*o.editor.form.Image1, *(o.editor.form.*c.image)) ==
              MapCell{c.column, c.row});
        // Put down, it no longer changes what a cell's action does.
        CHECK(actionOf(*o.table.p, cellId(c.column, c.row)) == L"Paint");
    }
}

TEST_CASE("navigation over the cells, and from the table to what lies beside it")
{
    Objects o;
    // 0 for nowhere, as S_FALSE says it.
    const auto beside = [&o](long from, long direction) {
        VARIANT found;
        VariantInit(&found);
        const HRESULT result = o.table->accNavigate(direction, childId(from), &found);
        const long id = result == S_OK && found.vt == VT_I4 ? found.lVal
                        : result == S_FALSE                 ? 0
                                                            : -1;
        VariantClear(&found);
        return id;
    };
    struct Case
    {
        long from, direction, to;
    };
    // The corners: 1 top left, 20 top right, 381 bottom left, 400 bottom right.
    const long last = GridSize * GridSize;
    const long bottomLeft = last - GridSize + 1;
    for (const Case &c : {
             // The table's first and last child; a cell has none.
             Case{CHILDID_SELF, NAVDIR_FIRSTCHILD, 1},
             Case{CHILDID_SELF, NAVDIR_LASTCHILD, last},
             Case{45, NAVDIR_FIRSTCHILD, 0},
             Case{last, NAVDIR_LASTCHILD, 0},
             // Next and previous count row by row, across the ends of rows,
             // up to the first and the last cell and no further.
             Case{1, NAVDIR_NEXT, 2},
             Case{20, NAVDIR_NEXT, 21},
             Case{last - 1, NAVDIR_NEXT, last},
             Case{last, NAVDIR_NEXT, 0},
             Case{21, NAVDIR_PREVIOUS, 20},
             Case{last, NAVDIR_PREVIOUS, last - 1},
             Case{2, NAVDIR_PREVIOUS, 1},
             Case{1, NAVDIR_PREVIOUS, 0},
             // The four neighbours inside the map.
             Case{45, NAVDIR_UP, 25},
             Case{45, NAVDIR_DOWN, 65},
             Case{45, NAVDIR_LEFT, 44},
             Case{45, NAVDIR_RIGHT, 46},
             // Along each border, and nothing beyond it.
             Case{1, NAVDIR_UP, 0},
             Case{20, NAVDIR_UP, 0},
             Case{1, NAVDIR_LEFT, 0},
             Case{21, NAVDIR_LEFT, 0},
             Case{bottomLeft, NAVDIR_LEFT, 0},
             Case{20, NAVDIR_RIGHT, 0},
             Case{last, NAVDIR_RIGHT, 0},
             Case{bottomLeft, NAVDIR_DOWN, 0},
             Case{last, NAVDIR_DOWN, 0},
             Case{1, NAVDIR_DOWN, 21},
             Case{1, NAVDIR_RIGHT, 2},
             Case{20, NAVDIR_DOWN, 40},
             Case{20, NAVDIR_LEFT, 19},
             Case{bottomLeft, NAVDIR_UP, bottomLeft - GridSize},
             Case{bottomLeft, NAVDIR_RIGHT, bottomLeft + 1},
             Case{last, NAVDIR_UP, last - GridSize},
             Case{last, NAVDIR_LEFT, last - 1},
         }) {
        CAPTURE(c.from);
        CAPTURE(c.direction);
        CHECK(beside(c.from, c.direction) == c.to);
    }
    // The form's next child after the map is the painted Save button, which
    // only the form can name: a child id from the table would name a cell.
    VARIANT found;
    VariantInit(&found);
    const HRESULT result = o.table->accNavigate(NAVDIR_NEXT, childId(CHILDID_SELF), &found);
    CHECK_FALSE((result == S_OK && found.vt == VT_I4));
    VariantClear(&found);
}

namespace {

// What a screen reader hears of the window's changes: each WinEvent that the
// editor raises, found again through AccessibleObjectFromEvent as a screen
// reader finds it, and described by what it finds. The hook is out of
// context, as a screen reader's in another process is; its events come while
// the editor handles its messages.
class HeardEvents
{
public:
    HeardEvents()
    {
        s_raised.clear();
        m_hook =
            SetWinEventHook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_NAMECHANGE, nullptr,
                            &HeardEvents::heard, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        REQUIRE(m_hook);
    }
    HeardEvents(const HeardEvents &) = delete;
    HeardEvents &operator=(const HeardEvents &) = delete;
    ~HeardEvents() { UnhookWinEvent(m_hook); }

    void clear() { s_raised.clear(); }

    // "name Brick: column 7, row 3" or "location Tank", as the object that
    // each event names reads now.
    std::vector<std::string> described() const
    {
        std::vector<std::string> found;
        for (const Raised &event : s_raised) {
            Held<IAccessible> object;
            VARIANT child;
            VariantInit(&child);
            if (FAILED(AccessibleObjectFromEvent(event.window, event.object, event.child, &object.p,
                                                 &child)) ||
                !object.p || child.vt != VT_I4) {
                found.push_back("unresolved");
                continue;
            }
            std::string line = event.kind == EVENT_OBJECT_NAMECHANGE ? "name " : "location ";
            line += narrow(nameOf(*object.p, child.lVal));
            const std::wstring description =
                textOf(*object.p, &IAccessible::get_accDescription, child.lVal);
            if (!description.empty())
                line += ": " + narrow(description);
            found.push_back(line);
        }
        return found;
    }

private:
    struct Raised
    {
        DWORD kind;
        HWND window;
        LONG object;
        LONG child;
    };

    static void CALLBACK heard(HWINEVENTHOOK, DWORD kind, HWND window, LONG object, LONG child,
                               DWORD, DWORD)
    {
        s_raised.push_back({kind, window, object, child});
    }

    static inline std::vector<Raised> s_raised;
    HWINEVENTHOOK m_hook = nullptr;
};

bool has(const std::vector<std::string> &heard, const std::string &line)
{
    return std::find(heard.begin(), heard.end(), line) != heard.end();
}

// A press, a move and a release of the left button, as a hand drags.
void drag(ShownEditor &editor, POINT from, POINT to)
{
    SendMessageW(editor.window(), WM_LBUTTONDOWN, MK_LBUTTON, pointerAt(editor, from.x, from.y));
    SendMessageW(editor.window(), WM_MOUSEMOVE, MK_LBUTTON, pointerAt(editor, to.x, to.y));
    SendMessageW(editor.window(), WM_LBUTTONUP, 0, pointerAt(editor, to.x, to.y));
    editor.settle();
}

} // namespace

TEST_CASE("a screen reader hears each cell and marker change from an event that leads back to it")
{
    Objects o;
    o.editor.form.RadioButton2->setChecked(true); // Brick
    o.editor.settle();
    HeardEvents events;
    const TImage &map = *o.editor.form.Image1;
    // The middle of a map cell on the form, in designed pixels.
    const auto onMap = [&map](int column, int row) {
        return POINT{map.Left() + column * CellSize + CellSize / 2,
                     map.Top() + row * CellSize + CellSize / 2};
    };
    const long tank = o.formChildNamed(L"Tank");
    struct Case
    {
        const char *change;
        std::function<void()> make;
        std::vector<std::string> heard;
        std::vector<std::string> unheard = {};
    };
    const Case cases[] = {
        {"a cell painted through its default action",
         [&o] { o.doDefaultAction(*o.table.p, cellId(6, 2)); },
         {"name Brick: column 7, row 3"}},
        {"a cell painted by the pointer",
         // The press paints nothing; the move paints its cell.
         [&o, &onMap] { drag(o.editor, onMap(3, 3), onMap(3, 4)); },
         {"name Brick: column 4, row 5"},
         {"name Brick: column 4, row 4"}},
        {"the tank picked up",
         [&o, tank] { o.doDefaultAction(*o.form.p, tank); },
         {"name Tank, picked up"}},
        {"the tank put down on a cell",
         [&o] { o.doDefaultAction(*o.table.p, cellId(9, 9)); },
         {"name Tank", "location Tank", "name Empty, tank: column 10, row 10"}},
        {"the tank dragged to another cell",
         [&o, &onMap] { drag(o.editor, onMap(9, 9), onMap(12, 9)); },
         {"location Tank", "name Empty: column 10, row 10", "name Empty, tank: column 13, row 10"}},
    };
    for (const Case &c : cases) {
        CAPTURE(std::string(c.change));
        events.clear();
        c.make();
        const std::vector<std::string> heard = events.described();
        std::string all;
        for (const std::string &line : heard)
            all += line + "\n";
        CAPTURE(all);
        for (const std::string &line : c.heard) {
            CAPTURE(line);
            CHECK(has(heard, line));
        }
        for (const std::string &line : c.unheard) {
            CAPTURE(line);
            CHECK_FALSE(has(heard, line));
        }
        CHECK_FALSE(has(heard, "unresolved"));
    }
}
