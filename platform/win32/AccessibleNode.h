#pragma once

#include <windows.h>

#include <oleacc.h>

#include <memory>
#include <string>

class AccessibleNode;

// The texts that IAccessible asks of an element.
enum class AccessibleText { Name, Value, Description, Help, KeyboardShortcut, DefaultAction };

// Where a hit test or a move leads, as a node tells it; the bridge
// (AccessibleBridge.h) turns it into MSAA's answer.
struct AccessibleTarget
{
    enum Kind {
        Nothing,       // S_FALSE: nowhere
        Child,         // the node itself (CHILDID_SELF) or one of its children
        Window,        // a child window that is none of the node's children
        Refused,       // the HRESULT in refusal
        Standard,      // Windows' standard object for the window's client answers
        Beside,        // a move among the children of the window's client object
        AskChildWindow // the child's window moves from itself
    };
    Kind kind = Nothing;
    long id = CHILDID_SELF;
    HWND window = nullptr;
    HRESULT refusal = S_FALSE;

    static AccessibleTarget nothing() { return {}; }
    static AccessibleTarget child(long id) { return {Child, id}; }
    static AccessibleTarget ofWindow(HWND window) { return {Window, CHILDID_SELF, window}; }
    static AccessibleTarget refused(HRESULT why) { return {Refused, CHILDID_SELF, nullptr, why}; }
    static AccessibleTarget standard() { return {Standard}; }
    static AccessibleTarget beside() { return {Beside}; }
    static AccessibleTarget askChildWindow() { return {AskChildWindow}; }
};

// What one accessible object of the program is, told without COM: the form,
// the group of radio buttons, a table of cells. Child ids count from 1;
// CHILDID_SELF is the node itself. The bridge checks every argument and id
// before it asks, and asks only while live() holds, so a node answers for
// ids in 0..childCount() alone. A child that is a window of its own
// (windowOf) is answered by that window's client object, and the node is
// not asked about it.
class AccessibleNode
{
public:
    virtual ~AccessibleNode() = default;

    // What the node shows is still there; every question is refused as
    // disconnected once it is not.
    virtual bool live() const = 0;
    // The node is the window's own client object: Windows' standard object
    // answers for the node itself wherever the node has nothing to add.
    virtual bool isWindowsClient() const { return false; }
    virtual long childCount() const = 0;
    // The window that is this child, or null.
    virtual HWND windowOf(long) const { return nullptr; }
    // A child that is an object of its own, made when asked; null for an
    // element, which has only its id.
    virtual std::unique_ptr<AccessibleNode> childNode(long) const { return nullptr; }

    virtual long role(long id) const = 0;
    // shown: 0, or STATE_SYSTEM_INVISIBLE while the window is hidden.
    virtual long state(long, long shown) const { return shown; }
    // Empty: none.
    virtual std::wstring text(AccessibleText, long) const { return {}; }
    // On the screen, in device pixels.
    virtual RECT location(long id) const = 0;
    virtual AccessibleTarget hitTest(POINT onScreen) const = 0;
    virtual AccessibleTarget navigate(long from, long direction) const = 0;
    // The child window among the node's children that has the focus, or null.
    virtual HWND focused() const { return nullptr; }
    // S_OK once the action is posted to run after the screen reader's call
    // returns; DISP_E_MEMBERNOTFOUND where there is none.
    virtual HRESULT doDefaultAction(long) { return DISP_E_MEMBERNOTFOUND; }
    // The node's child id among the children of the window's client object,
    // for the moves beside it (AccessibleTarget::Beside).
    virtual long idInClient() const { return 0; }
};
