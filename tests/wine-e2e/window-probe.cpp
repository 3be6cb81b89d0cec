// Reads the editor's running window the way Windows itself sees it, for the
// window tests under Wine. Prints tab-separated lines, UTF-8:
//
//   window-probe layout     the form: "form" dpi frame(l t r b) client(w h)
//                           client origin on the screen(x y), its frame's
//                           buttons, and the frame that AdjustWindowRectEx
//                           gives around the client area; then each child, top of the stacking
//                           first: "child" class text x y w h (client pixels)
//                           tabstop group checked(1, 0 or -); then each
//                           control the form paints itself, which has no
//                           window: as a screen reader finds it among the
//                           children of the form's accessible object,
//                           "element" name role x y w h (client pixels);
//                           then the decoration, which that object leaves
//                           out, bottom of the stacking first, as the form
//                           tells the tests: "decoration" x y w h
//   window-probe layout DPI the same for a window at that density, told by
//                           dpichange: its frame as AdjustWindowRectExForDpi
//                           gives it
//   window-probe dpichange FROM TO
//                           sends the form WM_DPICHANGED as Windows does when
//                           the window moves to a monitor of density TO: the
//                           frame scaled from FROM, at its place scaled too
//   window-probe focus      the class and text of the control with the focus
//   window-probe errorbox   the message box the editor shows: "box" caption
//                           text icon(1 or 0), its buttons' texts, and the
//                           screen point at the middle of its first button
//   window-probe locale     the ANSI code page and the user's locale name
//   window-probe msaa       the window as a screen reader reads it through
//                           MSAA: "form" child count, name and role of the
//                           form's client object and whether it names its
//                           window (own) through WindowFromAccessibleObject
//                           and IOleWindow; for each child id, as the
//                           form's object answers for it: "child" id name
//                           role state(its bits' names joined by +, or -)
//                           default action value x y w h (client pixels)
//                           kind(element, window, or object: one with no
//                           window of its own) and what a screen
//                           reader finds at its centre: the form's hit test
//                           (an id, window or self) and the name
//                           AccessibleObjectFromPoint gives; for a child
//                           window also "window" id and the same fields
//                           from the window's own client object, and
//                           whether that object names its window (own);
//                           "navigate" the names from the first child on;
//                           "beside" id and what lies up, down, left and
//                           right of it: name/role, or - for nothing;
//                           "children" what AccessibleChildren lists: its
//                           count, then e (element), w (window) or o
//                           (object) each;
//                           "bad" the answers to ids that name no child:
//                           name, child, role, place, action, navigation
//                           then for a group among the children (GROUPING,
//                           an object with no window): "group" its name and
//                           its parent's name/role, its children as the
//                           form's, each line's tag after "NAME:", and
//                           "NAME:parent" id and the name/role of the parent
//                           of its window's object and of the parent of its
//                           window's client object's parent
//   window-probe msaa-do NAME
//                           the default action of the first child so named,
//                           the form's or a group's
//   window-probe msaa-cells ID...
//                           the form's child that is a table of cells, as
//                           its own object: "table" its child count, its
//                           fields (as "child" gives them), the answer to
//                           its own default action, its first and last
//                           child and whether it names its window (own);
//                           then for each cell id "cell" id, its fields,
//                           description, the table's hit test at its
//                           centre, and the ids that navigation next,
//                           previous, up, down, left and right give (- for
//                           none)
//   window-probe msaa-cell-do ID
//                           the default action of that cell of the table
//   window-probe msaa-hear msaa-do NAME | msaa-hear msaa-cell-do ID
//                           the same default action, heard as a screen
//                           reader in another process hears it: the
//                           editor's name and location changes (WinEvents,
//                           hooked out of context) in the two seconds after
//                           it, each found again through
//                           AccessibleObjectFromEvent: "heard" name or
//                           location, the object id and child id raised,
//                           then the name and description of what they lead
//                           to (? where they lead nowhere)
//   window-probe resources PROGRAM.exe
//                           its file version and product name from the
//                           version resource, its icon's sizes, and whether
//                           its manifest asks for common controls 6 and
//                           per-monitor DPI awareness
//
// Exits 1 when the window asked for is not there.

#include "DecorationPlace.h"
#include "HeldCom.h"
#include "Narrow.h"

#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string textOf(HWND window)
{
    wchar_t text[512] = {};
    // WM_GETTEXT rather than GetWindowText, which does not ask other
    // processes' controls for their text.
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        2000, nullptr);
    return narrow(text);
}

std::string classOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return narrow(name);
}

HWND editorWindow()
{
    return FindWindowW(L"TForm", L"Editor");
}

// The suggested rectangle goes into the editor's own memory, where Windows
// puts it: a pointer of this process would mean nothing there.
int dpiChange(int from, int to)
{
    HWND form = editorWindow();
    if (!form || from <= 0 || to <= 0)
        return 1;
    RECT frame;
    GetWindowRect(form, &frame);
    const RECT suggested{MulDiv(frame.left, to, from), MulDiv(frame.top, to, from),
                         MulDiv(frame.left, to, from) + MulDiv(frame.right - frame.left, to, from),
                         MulDiv(frame.top, to, from) + MulDiv(frame.bottom - frame.top, to, from)};
    DWORD id = 0;
    GetWindowThreadProcessId(form, &id);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, id);
    if (!process)
        return 1;
    void *remote = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE,
                                  PAGE_READWRITE);
    bool sent =
        remote && WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr);
    sent = sent &&
           SendMessageTimeoutW(form, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(to, to),
                               reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 5000, nullptr);
    if (remote)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return sent ? 0 : 1;
}

int focus()
{
    HWND form = editorWindow();
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!form || !GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info) ||
        !info.hwndFocus)
        return 1;
    std::printf("focus\t%s\t%s\n", classOf(info.hwndFocus).c_str(), textOf(info.hwndFocus).c_str());
    return 0;
}

BOOL CALLBACK findBox(HWND window, LPARAM found)
{
    HWND form = editorWindow();
    DWORD boxProcess = 0, formProcess = 0;
    GetWindowThreadProcessId(window, &boxProcess);
    GetWindowThreadProcessId(form, &formProcess);
    if (form && boxProcess == formProcess && classOf(window) == "#32770" &&
        IsWindowVisible(window)) {
        *reinterpret_cast<HWND *>(found) = window;
        return FALSE;
    }
    return TRUE;
}

int errorBox()
{
    HWND box = nullptr;
    EnumWindows(findBox, reinterpret_cast<LPARAM>(&box));
    if (!box)
        return 1;
    // The message box's text is its static control 0xFFFF; its icon a static
    // holding an icon.
    bool icon = false;
    std::string buttons;
    POINT firstButton{-1, -1};
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        const std::string cls = classOf(child);
        if (cls == "Static" && (style & SS_TYPEMASK) == SS_ICON &&
            SendMessageW(child, STM_GETICON, 0, 0))
            icon = true;
        if (cls == "Button" && IsWindowVisible(child)) {
            if (buttons.empty()) {
                RECT r;
                GetWindowRect(child, &r);
                firstButton = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            }
            if (!buttons.empty())
                buttons += ',';
            buttons += textOf(child);
        }
    }
    std::printf("box\t%s\t%s\t%d\t%s\t%ld %ld\n", textOf(box).c_str(),
                textOf(GetDlgItem(box, 0xFFFF)).c_str(), icon, buttons.c_str(), firstButton.x,
                firstButton.y);
    return 0;
}

int locale()
{
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
    std::printf("locale\t%u\t%s\n", GetACP(), narrow(name).c_str());
    return 0;
}

std::string versionString(const std::vector<char> &block, const wchar_t *name)
{
    struct Translation
    {
        WORD language, codePage;
    } *translation = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void **>(&translation), &size) ||
        size < sizeof *translation)
        return {};
    wchar_t path[128];
    swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language,
             translation->codePage, name);
    wchar_t *value = nullptr;
    if (!VerQueryValueW(block.data(), path, reinterpret_cast<void **>(&value), &size))
        return {};
    return narrow(value);
}

BOOL CALLBACK listIcon(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR sizes)
{
    // The icon group's entries: a header of 6 bytes, then 14 bytes each,
    // the first byte of each its width (0 for 256).
    HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    const auto *group = static_cast<const BYTE *>(LockResource(LoadResource(module, found)));
    if (!group)
        return TRUE;
    const int count = group[4] | group[5] << 8;
    for (int i = 0; i < count; ++i) {
        const int width = group[6 + 14 * i];
        *reinterpret_cast<std::string *>(sizes) += std::to_string(width ? width : 256) + " ";
    }
    return FALSE;
}

int resources(const char *program)
{
    wchar_t path[MAX_PATH];
    MultiByteToWideChar(CP_UTF8, 0, program, -1, path, MAX_PATH);
    const DWORD size = GetFileVersionInfoSizeW(path, nullptr);
    std::vector<char> block(size);
    if (!size || !GetFileVersionInfoW(path, 0, size, block.data()))
        return 1;
    HMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    std::string icons;
    EnumResourceNamesW(module, MAKEINTRESOURCEW(14), listIcon, reinterpret_cast<LONG_PTR>(&icons));
    HRSRC manifestResource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    const char *manifest =
        static_cast<const char *>(LockResource(LoadResource(module, manifestResource)));
    const std::string text =
        manifest ? std::string(manifest, SizeofResource(module, manifestResource)) : "";
    const bool commonControls6 =
        text.find("Microsoft.Windows.Common-Controls") != std::string::npos &&
        text.find("version=\"6.0.0.0\"") != std::string::npos;
    const bool perMonitor = text.find("PerMonitorV2") != std::string::npos;
    std::printf("resources\t%s\t%s\t%s\tcommon-controls-6=%d per-monitor-dpi=%d\n",
                versionString(block, L"FileVersion").c_str(),
                versionString(block, L"ProductName").c_str(), icons.c_str(), commonControls6,
                perMonitor);
    return 0;
}

std::string roleOf(IAccessible &object, long id)
{
    VARIANT role;
    VariantInit(&role);
    if (FAILED(object.get_accRole(childId(id), &role)) || role.vt != VT_I4)
        return "?";
    return roleName(role.lVal);
}

// Every state bit set, by its name without STATE_SYSTEM_, joined by "+";
// "-" for none, "?" when the object does not tell.
std::string stateOf(IAccessible &object, long id)
{
    static const struct
    {
        long bit;
        const char *name;
    } names[] = {{STATE_SYSTEM_UNAVAILABLE, "UNAVAILABLE"},
                 {STATE_SYSTEM_SELECTED, "SELECTED"},
                 {STATE_SYSTEM_FOCUSED, "FOCUSED"},
                 {STATE_SYSTEM_PRESSED, "PRESSED"},
                 {STATE_SYSTEM_CHECKED, "CHECKED"},
                 {STATE_SYSTEM_MIXED, "MIXED"},
                 {STATE_SYSTEM_READONLY, "READONLY"},
                 {STATE_SYSTEM_HOTTRACKED, "HOTTRACKED"},
                 {STATE_SYSTEM_DEFAULT, "DEFAULT"},
                 {STATE_SYSTEM_EXPANDED, "EXPANDED"},
                 {STATE_SYSTEM_COLLAPSED, "COLLAPSED"},
                 {STATE_SYSTEM_BUSY, "BUSY"},
                 {STATE_SYSTEM_FLOATING, "FLOATING"},
                 {STATE_SYSTEM_MARQUEED, "MARQUEED"},
                 {STATE_SYSTEM_ANIMATED, "ANIMATED"},
                 {STATE_SYSTEM_INVISIBLE, "INVISIBLE"},
                 {STATE_SYSTEM_OFFSCREEN, "OFFSCREEN"},
                 {STATE_SYSTEM_SIZEABLE, "SIZEABLE"},
                 {STATE_SYSTEM_MOVEABLE, "MOVEABLE"},
                 {STATE_SYSTEM_SELFVOICING, "SELFVOICING"},
                 {STATE_SYSTEM_FOCUSABLE, "FOCUSABLE"},
                 {STATE_SYSTEM_SELECTABLE, "SELECTABLE"},
                 {STATE_SYSTEM_LINKED, "LINKED"},
                 {STATE_SYSTEM_TRAVERSED, "TRAVERSED"},
                 {STATE_SYSTEM_MULTISELECTABLE, "MULTISELECTABLE"},
                 {STATE_SYSTEM_EXTSELECTABLE, "EXTSELECTABLE"},
                 {STATE_SYSTEM_ALERT_LOW, "ALERT_LOW"},
                 {STATE_SYSTEM_ALERT_MEDIUM, "ALERT_MEDIUM"},
                 {STATE_SYSTEM_ALERT_HIGH, "ALERT_HIGH"},
                 {STATE_SYSTEM_PROTECTED, "PROTECTED"},
                 {STATE_SYSTEM_HASPOPUP, "HASPOPUP"}};
    VARIANT state;
    VariantInit(&state);
    if (FAILED(object.get_accState(childId(id), &state)) || state.vt != VT_I4)
        return "?";
    std::string out;
    long unnamed = state.lVal;
    for (const auto &known : names) {
        if (!(state.lVal & known.bit))
            continue;
        if (!out.empty())
            out += '+';
        out += known.name;
        unnamed &= ~known.bit;
    }
    if (unnamed) {
        if (!out.empty())
            out += '+';
        out += std::to_string(unnamed);
    }
    return out.empty() ? "-" : out;
}

// The place in client pixels of the form.
RECT placeOf(IAccessible &object, long id, HWND form)
{
    long left = 0, top = 0, width = 0, height = 0;
    if (FAILED(object.accLocation(&left, &top, &width, &height, childId(id))))
        return {-1, -1, -1, -1};
    POINT origin{0, 0};
    ClientToScreen(form, &origin);
    return {left - origin.x, top - origin.y, width, height};
}

// Name, role, state, default action, value and place.
std::string fieldsOf(IAccessible &object, long id, HWND form)
{
    const RECT place = placeOf(object, id, form);
    char line[1024];
    std::snprintf(line, sizeof line, "%s\t%s\t%s\t%s\t%s\t%ld %ld %ld %ld",
                  narrow(textOf(object, &IAccessible::get_accName, id, L"-")).c_str(),
                  roleOf(object, id).c_str(), stateOf(object, id).c_str(),
                  narrow(textOf(object, &IAccessible::get_accDefaultAction, id, L"-")).c_str(),
                  narrow(textOf(object, &IAccessible::get_accValue, id, L"-")).c_str(), place.left,
                  place.top, place.right, place.bottom);
    return line;
}

std::string hex(HRESULT result)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
    return text;
}

// Whether an object names its window, as a screen reader asks: "own" when
// both WindowFromAccessibleObject and the object's own IOleWindow name it;
// else which of the two failed, and how. WindowFromAccessibleObject asks the
// object's IOleWindow first and climbs to its parent without one, so the
// object's own answer is asked for too.
std::string windowCheck(IAccessible &object, HWND expected)
{
    HWND window = nullptr;
    HRESULT result = WindowFromAccessibleObject(&object, &window);
    if (FAILED(result) || window != expected)
        return "WindowFromAccessibleObject:" + (FAILED(result) ? hex(result) : "other");
    Held<IOleWindow> own;
    result = object.QueryInterface(IID_IOleWindow, own.out());
    if (SUCCEEDED(result))
        result = own->GetWindow(&window);
    if (FAILED(result) || window != expected)
        return "IOleWindow:" + (FAILED(result) ? hex(result) : "other");
    return "own";
}

// The window of an object that a child id or a navigation gave: a child
// window's own, or the form's for an object that has no window of its own
// (a table of cells); null when it tells none.
HWND windowOfObject(IDispatch &found)
{
    Held<IAccessible> object;
    HWND window = nullptr;
    if (SUCCEEDED(found.QueryInterface(IID_IAccessible, object.out())) && object.p)
        WindowFromAccessibleObject(object.p, &window);
    return window;
}

HWND formOf(IAccessible &form)
{
    HWND window = nullptr;
    WindowFromAccessibleObject(&form, &window);
    return window;
}

// The window that a child object stands for, or null: an object with no
// window of its own names the form's, and is not a window's.
HWND windowOfChild(IAccessible &form, long id)
{
    Held<IDispatch> child;
    if (form.get_accChild(childId(id), &child.p) != S_OK || !child.p)
        return nullptr;
    HWND window = windowOfObject(*child.p);
    return window == formOf(form) ? nullptr : window;
}

// The object, with no window of its own, that a child id stands for.
bool objectOfChild(IAccessible &form, long id, Held<IAccessible> &object)
{
    Held<IDispatch> child;
    if (form.get_accChild(childId(id), &child.p) != S_OK || !child.p ||
        windowOfObject(*child.p) != formOf(form))
        return false;
    return SUCCEEDED(child->QueryInterface(IID_IAccessible, object.out())) && object.p;
}

// A child's kind: a window, an object of its own with no window (a table),
// or an element that the form's object answers for.
std::string kindOf(IAccessible &form, long id)
{
    Held<IAccessible> object;
    return windowOfChild(form, id)           ? "window"
           : objectOfChild(form, id, object) ? "object"
                                             : "element";
}

bool clientObject(HWND window, Held<IAccessible> &object)
{
    return SUCCEEDED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), IID_IAccessible,
                                                object.out())) &&
           object.p;
}

// What a screen reader following the pointer finds at a screen point.
std::string nameAtPoint(POINT at)
{
    Held<IAccessible> object;
    VARIANT child;
    VariantInit(&child);
    if (FAILED(AccessibleObjectFromPoint(at, &object.p, &child)) || !object.p || child.vt != VT_I4)
        return "?";
    return narrow(textOf(*object.p, &IAccessible::get_accName, child.lVal, L"-"));
}

std::string hitTest(IAccessible &form, POINT at)
{
    VARIANT hit;
    VariantInit(&hit);
    if (FAILED(form.accHitTest(at.x, at.y, &hit)))
        return "?";
    std::string out = hit.vt == VT_DISPATCH
                          ? (windowOfObject(*hit.pdispVal) == formOf(form) ? "object" : "window")
                      : hit.vt != VT_I4          ? "none"
                      : hit.lVal == CHILDID_SELF ? "self"
                                                 : std::to_string(hit.lVal);
    VariantClear(&hit);
    return out;
}

std::string badIdAnswers(IAccessible &form, long id)
{
    BSTR name = nullptr;
    const HRESULT nameResult = form.get_accName(childId(id), &name);
    SysFreeString(name);
    IDispatch *child = nullptr;
    const HRESULT childResult = form.get_accChild(childId(id), &child);
    if (child)
        child->Release();
    VARIANT role;
    VariantInit(&role);
    const HRESULT roleResult = form.get_accRole(childId(id), &role);
    long l, t, w, h;
    const HRESULT placeResult = form.accLocation(&l, &t, &w, &h, childId(id));
    const HRESULT actionResult = form.accDoDefaultAction(childId(id));
    VARIANT beside;
    VariantInit(&beside);
    const HRESULT besideResult = form.accNavigate(NAVDIR_RIGHT, childId(id), &beside);
    VariantClear(&beside);
    return std::to_string(id) + "\t" + hex(nameResult) + " " + hex(childResult) + " " +
           hex(roleResult) + " " + hex(placeResult) + " " + hex(actionResult) + " " +
           hex(besideResult);
}

// What the form's object names in one direction from a child: "NAME/ROLE",
// a child window's as its own object tells them; "-" for nothing there.
std::string besideOf(IAccessible &form, long id, long direction)
{
    VARIANT found;
    VariantInit(&found);
    const HRESULT result = form.accNavigate(direction, childId(id), &found);
    if (result == S_FALSE)
        return "-";
    if (result != S_OK)
        return hex(result);
    if (found.vt == VT_I4)
        return narrow(textOf(form, &IAccessible::get_accName, found.lVal, L"-")) + "/" +
               roleOf(form, found.lVal);
    Held<IAccessible> object;
    HWND window = nullptr;
    if (found.vt == VT_DISPATCH &&
        SUCCEEDED(found.pdispVal->QueryInterface(IID_IAccessible, object.out())))
        WindowFromAccessibleObject(object.p, &window);
    VariantClear(&found);
    if (window && window == formOf(form)) // an object with no window, as it names itself
        return narrow(textOf(*object.p, &IAccessible::get_accName, CHILDID_SELF, L"-")) + "/" +
               roleOf(*object.p, CHILDID_SELF);
    Held<IAccessible> client;
    if (!window || !clientObject(window, client))
        return "?";
    return narrow(textOf(*client.p, &IAccessible::get_accName, CHILDID_SELF, L"-")) + "/" +
           roleOf(*client.p, CHILDID_SELF);
}

std::string navigation(IAccessible &form)
{
    std::string names;
    VARIANT at = childId(CHILDID_SELF);
    long direction = NAVDIR_FIRSTCHILD;
    for (int step = 0; step < 64; ++step) {
        VARIANT next;
        VariantInit(&next);
        if (form.accNavigate(direction, at, &next) != S_OK)
            break;
        direction = NAVDIR_NEXT;
        if (next.vt == VT_I4) {
            names += narrow(textOf(form, &IAccessible::get_accName, next.lVal, L"-")) + ",";
            at = next;
            continue;
        }
        if (next.vt != VT_DISPATCH) {
            names += "?";
            break;
        }
        // A child window: its place among the ids is where get_accChild
        // gives the same window; an object with no window, where it gives
        // an object of the same name.
        Held<IAccessible> object;
        HWND window = nullptr;
        if (SUCCEEDED(next.pdispVal->QueryInterface(IID_IAccessible, object.out())))
            WindowFromAccessibleObject(object.p, &window);
        VariantClear(&next);
        long count = 0;
        form.get_accChildCount(&count);
        long id = 1;
        if (window && window == formOf(form)) {
            const std::string name =
                narrow(textOf(*object.p, &IAccessible::get_accName, CHILDID_SELF, L"-"));
            while (id <= count &&
                   (kindOf(form, id) != "object" ||
                    narrow(textOf(form, &IAccessible::get_accName, id, L"-")) != name))
                ++id;
            if (id > count) {
                names += "?";
                break;
            }
            names += name + ",";
            at = childId(id);
            continue;
        }
        while (id <= count && (!window || windowOfChild(form, id) != window))
            ++id;
        if (id > count) {
            names += "?";
            break;
        }
        Held<IAccessible> client;
        names += (clientObject(window, client)
                      ? narrow(textOf(*client.p, &IAccessible::get_accName, CHILDID_SELF, L"-"))
                      : std::string("?")) +
                 ",";
        at = childId(id);
    }
    return names;
}

std::string childrenListed(IAccessible &form)
{
    long count = 0;
    form.get_accChildCount(&count);
    std::vector<VARIANT> children(std::size_t(count > 0 ? count : 0) + 8);
    long listed = 0;
    if (FAILED(AccessibleChildren(&form, 0, long(children.size()), children.data(), &listed)))
        return "?";
    std::string kinds = std::to_string(listed) + "\t";
    for (long i = 0; i < listed; ++i) {
        const VARIANT &child = children[std::size_t(i)];
        kinds += child.vt == VT_I4 ? 'e'
                 : child.vt == VT_DISPATCH
                     ? (windowOfObject(*child.pdispVal) == formOf(form) ? 'o' : 'w')
                     : '?';
        VariantClear(&children[std::size_t(i)]);
    }
    return kinds;
}

// The controls that the form paints itself, which have no window: those a
// screen reader sees, as it sees them, as elements of the form's accessible
// object; then the decoration, which that object leaves out, as the form
// tells it to the tests alone. False when the form's object did not answer.
bool printPainted(HWND form)
{
    Held<IAccessible> object;
    if (!clientObject(form, object)) {
        std::fprintf(stderr, "window-probe: the form serves no accessible object\n");
        return false;
    }
    long count = 0;
    object->get_accChildCount(&count);
    for (long id = 1; id <= count; ++id) {
        // The group of radio buttons is none of the layout's controls.
        if (windowOfChild(*object.p, id) || roleOf(*object.p, id) == "GROUPING")
            continue;
        const RECT place = placeOf(*object.p, id, form);
        std::printf("element\t%s\t%s\t%ld\t%ld\t%ld\t%ld\n",
                    narrow(textOf(*object.p, &IAccessible::get_accName, id, L"-")).c_str(),
                    roleOf(*object.p, id).c_str(), place.left, place.top, place.right,
                    place.bottom);
    }
    for (WPARAM index = 0;; ++index) {
        DWORD_PTR packed = 0;
        if (!SendMessageTimeoutW(form, windowTestsDecorationPlaceMessage(), index, 0, SMTO_ABORTIFHUNG, 2000,
                                 &packed) ||
            !packed)
            break;
        const RECT place = unpackedPlace(packed);
        std::printf("decoration\t%ld\t%ld\t%ld\t%ld\n", place.left, place.top,
                    place.right - place.left, place.bottom - place.top);
    }
    return true;
}

int layout(int told)
{
    HWND form = editorWindow();
    if (!form)
        return 1;
    RECT frame, client;
    GetWindowRect(form, &frame);
    GetClientRect(form, &client);
    POINT origin{0, 0};
    ClientToScreen(form, &origin);
    const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
    HDC screen = GetDC(nullptr);
    const int dpi = told ? told : GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    RECT adjusted{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    const DWORD exStyle = DWORD(GetWindowLongPtrW(form, GWL_EXSTYLE));
    if (told)
        AdjustWindowRectExForDpi(&adjusted, DWORD(style), FALSE, exStyle, UINT(told));
    else
        AdjustWindowRectEx(&adjusted, DWORD(style), FALSE, exStyle);
    std::printf("form\t%d\t%ld %ld %ld %ld\t%ld %ld\t%ld %ld\tsysmenu=%d minimize=%d maximize=%d "
                "sizable=%d\t%ld %ld %ld %ld\n",
                dpi, frame.left, frame.top, frame.right, frame.bottom, client.right, client.bottom,
                origin.x, origin.y, (style & WS_SYSMENU) != 0, (style & WS_MINIMIZEBOX) != 0,
                (style & WS_MAXIMIZEBOX) != 0, (style & WS_THICKFRAME) != 0, adjusted.left,
                adjusted.top, adjusted.right, adjusted.bottom);
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT *>(&r), 2);
        const LONG_PTR childStyle = GetWindowLongPtrW(child, GWL_STYLE);
        const std::string cls = classOf(child);
        char checked = '-';
        if (cls == "Button" && (childStyle & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            checked = SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED ? '1' : '0';
        std::printf("child\t%s\t%s\t%ld\t%ld\t%ld\t%ld\t%d\t%d\t%c\n", cls.c_str(),
                    textOf(child).c_str(), r.left, r.top, r.right - r.left, r.bottom - r.top,
                    (childStyle & WS_TABSTOP) != 0, (childStyle & WS_GROUP) != 0, checked);
    }
    return printPainted(form) ? 0 : 1;
}

// An object's children as "child", "window", "navigate", "beside",
// "children" and "bad" lines, each tag after the prefix.
void printChildren(IAccessible &object, HWND form, const std::string &prefix)
{
    const char *tag = prefix.c_str();
    long count = 0;
    object.get_accChildCount(&count);
    POINT origin{0, 0};
    ClientToScreen(form, &origin);
    for (long id = 1; id <= count; ++id) {
        const RECT place = placeOf(object, id, form);
        const POINT centre{origin.x + place.left + place.right / 2,
                           origin.y + place.top + place.bottom / 2};
        HWND window = windowOfChild(object, id);
        std::printf("%schild\t%ld\t%s\t%s\t%s\t%s\n", tag, id, fieldsOf(object, id, form).c_str(),
                    kindOf(object, id).c_str(), hitTest(object, centre).c_str(),
                    nameAtPoint(centre).c_str());
        Held<IAccessible> client;
        if (window && clientObject(window, client))
            std::printf("%swindow\t%ld\t%s\t%s\n", tag, id,
                        fieldsOf(*client.p, CHILDID_SELF, form).c_str(),
                        windowCheck(*client.p, window).c_str());
    }
    std::printf("%snavigate\t%s\n", tag, navigation(object).c_str());
    for (long id = 1; id <= count; ++id) {
        std::printf("%sbeside\t%ld", tag, id);
        for (long direction : {NAVDIR_UP, NAVDIR_DOWN, NAVDIR_LEFT, NAVDIR_RIGHT})
            std::printf("\t%s", besideOf(object, id, direction).c_str());
        std::printf("\n");
    }
    std::printf("%schildren\t%s\n", tag, childrenListed(object).c_str());
    std::printf("%sbad\t%s\n", tag, badIdAnswers(object, count + 1).c_str());
    std::printf("%sbad\t%s\n", tag, badIdAnswers(object, -5).c_str());
}

// "NAME/ROLE" of an object's parent, "-" for none.
std::string parentOf(IAccessible &object)
{
    Held<IDispatch> parent;
    Held<IAccessible> found;
    if (object.get_accParent(&parent.p) != S_OK || !parent.p ||
        FAILED(parent->QueryInterface(IID_IAccessible, found.out())) || !found.p)
        return "-";
    return narrow(textOf(*found.p, &IAccessible::get_accName, CHILDID_SELF, L"-")) + "/" +
           roleOf(*found.p, CHILDID_SELF);
}

// A group among the form's children (an object with no window of its own
// whose role is GROUPING): "group" its name and its parent, then its
// children as the form's are listed, each tag after "NAME:"; and for each
// child window, "NAME:parent" id, the parent of the window's object and the
// parent's parent of its client object, as a screen reader climbs from a
// focused button.
void printGroups(IAccessible &formObject, HWND form)
{
    long count = 0;
    formObject.get_accChildCount(&count);
    for (long id = 1; id <= count; ++id) {
        Held<IAccessible> group;
        if (roleOf(formObject, id) != "GROUPING" || !objectOfChild(formObject, id, group))
            continue;
        const std::string name =
            narrow(textOf(*group.p, &IAccessible::get_accName, CHILDID_SELF, L"-"));
        std::printf("group\t%s\t%s\n", name.c_str(), parentOf(*group.p).c_str());
        printChildren(*group.p, form, name + ":");
        long members = 0;
        group->get_accChildCount(&members);
        for (long member = 1; member <= members; ++member) {
            HWND window = windowOfChild(*group.p, member);
            Held<IAccessible> whole, client;
            Held<IDispatch> clientParent;
            Held<IAccessible> clientParentObject;
            std::string wholeParent = "?", climbed = "?";
            if (window && SUCCEEDED(AccessibleObjectFromWindow(window, DWORD(OBJID_WINDOW),
                                                               IID_IAccessible, whole.out())))
                wholeParent = parentOf(*whole.p);
            if (window && clientObject(window, client) &&
                client->get_accParent(&clientParent.p) == S_OK && clientParent.p &&
                SUCCEEDED(clientParent->QueryInterface(IID_IAccessible, clientParentObject.out())))
                climbed = parentOf(*clientParentObject.p);
            std::printf("%s:parent\t%ld\t%s\t%s\n", name.c_str(), member, wholeParent.c_str(),
                        climbed.c_str());
        }
    }
}

int msaa()
{
    HWND form = editorWindow();
    Held<IAccessible> object;
    if (!form || !clientObject(form, object))
        return 1;
    long count = 0;
    object->get_accChildCount(&count);
    std::printf("form\t%ld\t%s\t%s\t%s\n", count,
                narrow(textOf(*object.p, &IAccessible::get_accName, CHILDID_SELF, L"-")).c_str(),
                roleOf(*object.p, CHILDID_SELF).c_str(), windowCheck(*object.p, form).c_str());
    printChildren(*object.p, form, "");
    printGroups(*object.p, form);
    return 0;
}

// The default action of the first child of the object so named, or of a
// group's child; -1 when there is none.
int doNamed(IAccessible &object, const std::string &name)
{
    long count = 0;
    object.get_accChildCount(&count);
    for (long id = 1; id <= count; ++id) {
        Held<IAccessible> group;
        if (roleOf(object, id) == "GROUPING" && objectOfChild(object, id, group)) {
            if (const int done = doNamed(*group.p, name); done >= 0)
                return done;
        }
        if (narrow(textOf(object, &IAccessible::get_accName, id, L"-")) != name)
            continue;
        // A child window's action through its own object, as screen readers
        // ask it.
        HRESULT result = E_FAIL;
        Held<IAccessible> client;
        if (HWND window = windowOfChild(object, id); window && clientObject(window, client))
            result = client->accDoDefaultAction(childId(CHILDID_SELF));
        else
            result = object.accDoDefaultAction(childId(id));
        std::printf("do\t%s\t%s\n", name.c_str(), hex(result).c_str());
        return SUCCEEDED(result) ? 0 : 1;
    }
    return -1;
}

int msaaDo(const std::string &name)
{
    HWND form = editorWindow();
    Held<IAccessible> object;
    if (!form || !clientObject(form, object))
        return 1;
    return doNamed(*object.p, name) == 0 ? 0 : 1;
}

// The form's child that is a table of cells, as its own object.
bool tableOf(HWND form, Held<IAccessible> &table)
{
    Held<IAccessible> object;
    if (!form || !clientObject(form, object))
        return false;
    long count = 0;
    object->get_accChildCount(&count);
    for (long id = 1; id <= count; ++id) {
        if (roleOf(*object.p, id) == "TABLE" && objectOfChild(*object.p, id, table))
            return true;
    }
    return false;
}

// Where a navigation from a cell leads: a child id, "-" for nowhere, or
// what else it gave.
std::string cellBeside(IAccessible &table, long id, long direction)
{
    VARIANT found;
    VariantInit(&found);
    const HRESULT result = table.accNavigate(direction, childId(id), &found);
    std::string out = result == S_FALSE   ? "-"
                      : result != S_OK    ? hex(result)
                      : found.vt == VT_I4 ? std::to_string(found.lVal)
                                          : "?";
    VariantClear(&found);
    return out;
}

int msaaCells(int count, char **ids)
{
    HWND form = editorWindow();
    Held<IAccessible> table;
    if (!tableOf(form, table))
        return 1;
    long cells = 0;
    table->get_accChildCount(&cells);
    std::printf("table\t%ld\t%s\t%s\t%s\t%s\t%s\n", cells,
                fieldsOf(*table.p, CHILDID_SELF, form).c_str(),
                hex(table->accDoDefaultAction(childId(CHILDID_SELF))).c_str(),
                cellBeside(*table.p, CHILDID_SELF, NAVDIR_FIRSTCHILD).c_str(),
                cellBeside(*table.p, CHILDID_SELF, NAVDIR_LASTCHILD).c_str(),
                windowCheck(*table.p, form).c_str());
    POINT origin{0, 0};
    ClientToScreen(form, &origin);
    for (int i = 0; i < count; ++i) {
        const long id = std::atol(ids[i]);
        const RECT place = placeOf(*table.p, id, form);
        const POINT centre{origin.x + place.left + place.right / 2,
                           origin.y + place.top + place.bottom / 2};
        std::printf("cell\t%ld\t%s\t%s\t%s", id, fieldsOf(*table.p, id, form).c_str(),
                    narrow(textOf(*table.p, &IAccessible::get_accDescription, id, L"-")).c_str(),
                    hitTest(*table.p, centre).c_str());
        for (long direction :
             {NAVDIR_NEXT, NAVDIR_PREVIOUS, NAVDIR_UP, NAVDIR_DOWN, NAVDIR_LEFT, NAVDIR_RIGHT})
            std::printf("\t%s", cellBeside(*table.p, id, direction).c_str());
        std::printf("\n");
    }
    return 0;
}

// A cell's default action, as NVDA runs it on the navigator object.
int msaaCellDo(long id)
{
    Held<IAccessible> table;
    if (!tableOf(editorWindow(), table))
        return 1;
    const HRESULT result = table->accDoDefaultAction(childId(id));
    std::printf("do\t%ld\t%s\n", id, hex(result).c_str());
    return result == S_OK ? 0 : 1;
}

// Each name or location change that the editor raised, as a screen reader's
// hook receives it.
struct Raised
{
    DWORD kind;
    HWND window;
    LONG object;
    LONG child;
};
std::vector<Raised> raised;

void CALLBACK hear(HWINEVENTHOOK, DWORD kind, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    raised.push_back({kind, window, object, child});
}

int msaaHear(const std::string &command, const char *argument)
{
    HWND form = editorWindow();
    if (!form)
        return 1;
    DWORD editor = 0;
    GetWindowThreadProcessId(form, &editor);
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_NAMECHANGE,
                                         nullptr, hear, editor, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook) {
        std::fprintf(stderr, "window-probe: no WinEvent hook\n");
        return 1;
    }
    const int status = command == "msaa-do" ? msaaDo(argument) : msaaCellDo(std::atol(argument));
    // Out of context, the events come to this thread as it waits for
    // messages, once the editor has run the action.
    const DWORD start = GetTickCount();
    for (DWORD spent = 0; spent < 2000; spent = GetTickCount() - start) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 2000 - spent, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
    for (const Raised &event : raised) {
        Held<IAccessible> object;
        VARIANT child;
        VariantInit(&child);
        const bool found = SUCCEEDED(AccessibleObjectFromEvent(event.window, event.object,
                                                               event.child, &object.p, &child)) &&
                           object.p && child.vt == VT_I4;
        std::printf(
            "heard\t%s\t%ld\t%ld\t%s\t%s\n",
            event.kind == EVENT_OBJECT_NAMECHANGE ? "name" : "location",
            static_cast<long>(event.object), static_cast<long>(event.child),
            found ? narrow(textOf(*object.p, &IAccessible::get_accName, child.lVal, L"-")).c_str()
                  : "?",
            found ? narrow(textOf(*object.p, &IAccessible::get_accDescription, child.lVal, L"-"))
                        .c_str()
                  : "?");
        VariantClear(&child);
    }
    return status;
}

// A crash in one of Wine's stubs ends the probe at once, instead of waiting
// in Wine's debugger until the test's time runs out.
LONG WINAPI endOnCrash(EXCEPTION_POINTERS *exception)
{
    std::fprintf(stderr, "window-probe: exception 0x%08lx\n",
                 static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode));
    std::fflush(nullptr);
    std::_Exit(3);
}

} // namespace

int main(int argc, char **argv)
{
    SetUnhandledExceptionFilter(endOnCrash);
    // Device pixels, as the editor, which is DPI aware, lays itself out in.
    SetProcessDPIAware();
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "dpichange" && argc > 3)
        return dpiChange(std::atoi(argv[2]), std::atoi(argv[3]));
    if (command == "focus")
        return focus();
    if (command == "errorbox")
        return errorBox();
    if (command == "locale")
        return locale();
    if (command == "resources" && argc > 2)
        return resources(argv[2]);
    // Objects of another process come through COM.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (command == "layout")
        return layout(argc > 2 ? std::atoi(argv[2]) : 0);
    if (command == "msaa")
        return msaa();
    if (command == "msaa-do" && argc > 2)
        return msaaDo(argv[2]);
    if (command == "msaa-cells")
        return msaaCells(argc - 2, argv + 2);
    if (command == "msaa-cell-do" && argc > 2)
        return msaaCellDo(std::atol(argv[2]));
    if (command == "msaa-hear" && argc > 3 &&
        (std::string(argv[2]) == "msaa-do" || std::string(argv[2]) == "msaa-cell-do"))
        return msaaHear(argv[2], argv[3]);
    std::fprintf(stderr, "usage: window-probe layout [DPI]|dpichange FROM TO|focus|errorbox|"
                         "locale|msaa|resources EXE|msaa-do NAME|msaa-cells ID...|"
                         "msaa-cell-do ID|msaa-hear msaa-do NAME|msaa-hear msaa-cell-do ID\n");
    return 2;
}
