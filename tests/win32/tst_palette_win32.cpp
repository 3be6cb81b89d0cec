// The palette's radio buttons as one MSAA group, in the editor's own
// process: the group in the form's object, the buttons' windows as its
// children, the parents a screen reader climbs through from a focused button,
// and the moves between buttons, which stay in the group. The cross-process
// session (wine-e2e/msaa.sh) reads the same through COM. Run under Wine, on
// the session's X server.
#include "HeldCom.h"
#include "Narrow.h"
#include "ShownEditor.h"

#include <doctest/doctest.h>

#include <oleacc.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

// "Name/ROLE" of an object itself, or of one of its children by id, as a
// screen reader names what it reaches. A window's object as a whole
// (OBJID_WINDOW) is named by its window's text and WINDOW: Wine's standard
// object for it tells neither its name nor its role, Windows' tells these.
std::string describe(IAccessible &object, long id = CHILDID_SELF)
{
    VARIANT role;
    VariantInit(&role);
    const long known =
        SUCCEEDED(object.get_accRole(childId(id), &role)) && role.vt == VT_I4 ? role.lVal : 0;
    HWND window = nullptr;
    if (id == CHILDID_SELF && (known == 0 || known == ROLE_SYSTEM_WINDOW) &&
        SUCCEEDED(WindowFromAccessibleObject(&object, &window)) && window) {
        wchar_t text[64] = {};
        GetWindowTextW(window, text, 64);
        return narrow(text) + "/WINDOW";
    }
    return narrow(textOf(object, &IAccessible::get_accName, id)) + "/" + roleName(known);
}

// What a navigation or a hit test gave: an object named as it names itself,
// or a child id of the object asked, or "-" for nothing (S_FALSE with
// VT_EMPTY, as MSAA says nothing).
std::string describeFound(IAccessible &asked, HRESULT result, VARIANT &found)
{
    std::string out = result == S_FALSE && found.vt == VT_EMPTY ? "-" : "?";
    if (result == S_OK && found.vt == VT_I4)
        out = describe(asked, found.lVal);
    if (result == S_OK && found.vt == VT_DISPATCH) {
        Held<IAccessible> object;
        if (SUCCEEDED(found.pdispVal->QueryInterface(IID_IAccessible, object.out())))
            out = describe(*object.p);
    }
    VariantClear(&found);
    return out;
}

// The parent of an object, described; "-" for none.
std::string parentOf(IAccessible &object, Held<IAccessible> *kept = nullptr)
{
    Held<IDispatch> parent;
    Held<IAccessible> found;
    if (object.get_accParent(&parent.p) != S_OK || !parent.p ||
        FAILED(parent->QueryInterface(IID_IAccessible, found.out())))
        return "-";
    const std::string out = describe(*found.p);
    if (kept)
        std::swap(kept->p, found.p);
    return out;
}

struct Palette
{
    ShownEditor editor;
    Held<IAccessible> form;

    Palette()
    {
        editor.settle();
        REQUIRE(SUCCEEDED(AccessibleObjectFromWindow(editor.window(), DWORD(OBJID_CLIENT),
                                                     IID_IAccessible, form.out())));
    }

    // The form's children, described, in the order of their ids.
    std::vector<std::string> formChildren()
    {
        long count = 0;
        form->get_accChildCount(&count);
        std::vector<std::string> all;
        for (long id = 1; id <= count; ++id)
            all.push_back(describe(*form.p, id));
        return all;
    }

    // The group's object, as the form's object gives it.
    void group(Held<IAccessible> &found)
    {
        long count = 0;
        form->get_accChildCount(&count);
        for (long id = 1; id <= count; ++id) {
            if (describe(*form.p, id) != "Tiles/GROUPING")
                continue;
            Held<IDispatch> child;
            REQUIRE(form->get_accChild(childId(id), &child.p) == S_OK);
            REQUIRE(child.p);
            REQUIRE(SUCCEEDED(child->QueryInterface(IID_IAccessible, found.out())));
            return;
        }
        FAIL("the form lists no group Tiles");
    }

    // A radio button's window, by the name it carries.
    HWND button(const char *name)
    {
        for (HWND child = GetWindow(editor.window(), GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t text[64] = {};
            GetWindowTextW(child, text, 64);
            if (narrow(text) == name)
                return child;
        }
        FAIL("no window named " << name);
        return nullptr;
    }

    // The map's name field, the form's one edit control.
    HWND field()
    {
        for (HWND child = GetWindow(editor.window(), GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t kind[16] = {};
            GetClassNameW(child, kind, 16);
            if (_wcsicmp(kind, L"Edit") == 0)
                return child;
        }
        FAIL("no edit field");
        return nullptr;
    }
};

RECT screenPlace(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

const char *const Tiles[] = {"White block", "Brick", "Crate", "Water", "Stone block", "Empty"};

} // namespace

TEST_CASE("the form lists the group in its first button's place, and the group the six buttons")
{
    Palette p;
    // The painted controls first, then the child windows: the group, the field.
    const std::vector<std::string> children = p.formChildren();
    REQUIRE(children.size() == 7);
    CHECK(children[5] == "Tiles/GROUPING");
    for (const std::string &child : children)
        CHECK(child.find("RADIOBUTTON") == std::string::npos);
    Held<IAccessible> group;
    p.group(group);
    CHECK(parentOf(*group.p) == "Editor/CLIENT");
    long count = 0;
    REQUIRE(group->get_accChildCount(&count) == S_OK);
    REQUIRE(count == 6);
    for (long id = 1; id <= count; ++id) {
        const char *name = Tiles[id - 1];
        CAPTURE(name);
        CHECK(describe(*group.p, id) == std::string(name) + "/RADIOBUTTON");
        // Each child is the button's window, whole.
        Held<IDispatch> child;
        REQUIRE(group->get_accChild(childId(id), &child.p) == S_OK);
        Held<IAccessible> whole;
        REQUIRE(SUCCEEDED(child->QueryInterface(IID_IAccessible, whole.out())));
        HWND window = nullptr;
        REQUIRE(SUCCEEDED(WindowFromAccessibleObject(whole.p, &window)));
        CHECK(window == p.button(name));
        CHECK(describe(*whole.p) == std::string(name) + "/WINDOW");
    }
}

TEST_CASE("from a focused button a screen reader climbs through the group to the form")
{
    Palette p;
    for (const char *name : Tiles) {
        CAPTURE(name);
        Held<IAccessible> client;
        REQUIRE(SUCCEEDED(AccessibleObjectFromWindow(p.button(name), DWORD(OBJID_CLIENT),
                                                     IID_IAccessible, client.out())));
        Held<IAccessible> whole, group;
        CHECK(parentOf(*client.p, &whole) == std::string(name) + "/WINDOW");
        REQUIRE(whole.p);
        CHECK(parentOf(*whole.p, &group) == "Tiles/GROUPING");
        REQUIRE(group.p);
        CHECK(parentOf(*group.p) == "Editor/CLIENT");
    }
}

TEST_CASE("moves between the buttons stay in the group")
{
    Palette p;
    Held<IAccessible> group;
    p.group(group);
    const auto from = [&group](long id, long direction) {
        VARIANT found;
        VariantInit(&found);
        const HRESULT result = group->accNavigate(direction, childId(id), &found);
        return describeFound(*group.p, result, found);
    };
    const auto fromWindow = [&p](const char *name, long direction) {
        Held<IAccessible> whole;
        REQUIRE(SUCCEEDED(AccessibleObjectFromWindow(p.button(name), DWORD(OBJID_WINDOW),
                                                     IID_IAccessible, whole.out())));
        VARIANT found;
        VariantInit(&found);
        const HRESULT result = whole->accNavigate(direction, childId(CHILDID_SELF), &found);
        return describeFound(*whole.p, result, found);
    };
    struct Case
    {
        const char *start; // a button by name, or null for the group itself
        long id;           // its child id in the group
        long direction;
        const char *reached;
    };
    for (const Case &c :
         {Case{nullptr, CHILDID_SELF, NAVDIR_FIRSTCHILD, "White block/WINDOW"},
          Case{nullptr, CHILDID_SELF, NAVDIR_LASTCHILD, "Empty/WINDOW"},
          Case{"White block", 1, NAVDIR_NEXT, "Brick/WINDOW"},
          Case{"Brick", 2, NAVDIR_PREVIOUS, "White block/WINDOW"},
          Case{"White block", 1, NAVDIR_PREVIOUS, "-"}, Case{"Empty", 6, NAVDIR_NEXT, "-"},
          Case{"Crate", 3, NAVDIR_DOWN, "Water/WINDOW"},
          Case{"Empty", 6, NAVDIR_UP, "Stone block/WINDOW"}, Case{"Empty", 6, NAVDIR_DOWN, "-"}}) {
        CAPTURE(c.id);
        CAPTURE(c.direction);
        CHECK(from(c.id, c.direction) == std::string(c.reached));
        if (c.start)
            CHECK(fromWindow(c.start, c.direction) == std::string(c.reached));
    }
}

// MSAA's hit test: a child's object for a point on that child, CHILDID_SELF
// for a point on the object but on none of its children, S_FALSE with
// VT_EMPTY for a point beyond the object. The group's place is the smallest
// rectangle around its buttons, which stand in a column with gaps between.
TEST_CASE("the pointer over a button finds the group, then the button; between the buttons the "
          "group itself, beyond them nothing")
{
    Palette p;
    Held<IAccessible> group;
    p.group(group);
    const RECT brick = screenPlace(p.button("Brick"));
    const RECT crate = screenPlace(p.button("Crate"));
    const RECT empty = screenPlace(p.button("Empty"));
    REQUIRE(brick.bottom < crate.top);
    const long middle = (brick.left + brick.right) / 2;
    const long brickMiddle = (brick.top + brick.bottom) / 2;
    struct Case
    {
        const char *where;
        POINT at;
        const char *fromForm; // null: not asked of the form
        const char *fromGroup;
    };
    for (const Case &c :
         {Case{"a button's centre", {middle, brickMiddle}, "Tiles/GROUPING", "Brick/WINDOW"},
          Case{"between two buttons",
               {middle, (brick.bottom + crate.top) / 2},
               "Tiles/GROUPING",
               "Tiles/GROUPING"},
          Case{"left of the buttons", {brick.left - 3, brickMiddle}, nullptr, "-"},
          Case{"below the last button", {middle, empty.bottom + 3}, nullptr, "-"}}) {
        CAPTURE(std::string(c.where));
        VARIANT hit;
        if (c.fromForm) {
            VariantInit(&hit);
            CHECK(describeFound(*p.form.p, p.form->accHitTest(c.at.x, c.at.y, &hit), hit) ==
                  std::string(c.fromForm));
        }
        VariantInit(&hit);
        CHECK(describeFound(*group.p, group->accHitTest(c.at.x, c.at.y, &hit), hit) ==
              std::string(c.fromGroup));
    }
}

// MSAA's focus: the child's object when a child that is an object of its own
// has the focus, S_FALSE with VT_EMPTY when neither the group nor a child
// has it. Each button is its window's object, as the group's children are.
TEST_CASE("the group's focus is its focused button, and nothing while the focus is elsewhere")
{
    Palette p;
    Held<IAccessible> group;
    p.group(group);
    struct Case
    {
        const char *focus;
        HWND window;
        const char *reached;
    };
    for (const Case &c : {Case{"Brick", p.button("Brick"), "Brick/WINDOW"},
                          Case{"Empty", p.button("Empty"), "Empty/WINDOW"},
                          Case{"the name field", p.field(), "-"}}) {
        CAPTURE(std::string(c.focus));
        SetFocus(c.window);
        p.editor.settle();
        REQUIRE(GetFocus() == c.window);
        VARIANT focused;
        VariantInit(&focused);
        CHECK(describeFound(*group.p, group->get_accFocus(&focused), focused) ==
              std::string(c.reached));
    }
}

TEST_CASE("a form that names no group lists its buttons as its own children")
{
    Palette p;
    p.editor.form.setRadioGroupName("");
    const std::vector<std::string> children = p.formChildren();
    REQUIRE(children.size() == 12);
    for (std::size_t i = 0; i < 6; ++i)
        CHECK(children[5 + i] == std::string(Tiles[i]) + "/RADIOBUTTON");
    Held<IAccessible> whole;
    REQUIRE(SUCCEEDED(AccessibleObjectFromWindow(p.button("Brick"), DWORD(OBJID_WINDOW),
                                                 IID_IAccessible, whole.out())));
    // Windows' standard object answers, whose parent is the form's client
    // area (Wine's tells none).
    CHECK(parentOf(*whole.p) != "Tiles/GROUPING");
}
