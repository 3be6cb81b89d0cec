/*
 * Answers a screen reader's IAccessible calls about one object of the program, described by an
 * AccessibleNode. As a rule a child id first passes through find, which refuses a dead object or a
 * bad id. The question then goes to Windows' standard object for a node that is the window's
 * client, to the child's own client object for a child with a window, and otherwise to the node.
 * Hit tests and moves come back from the node as an AccessibleTarget, which answer turns into a
 * VARIANT. The bridge keeps no results between calls.
 */
#include "AccessibleBridge.h"

#include "ScreenReaderApi.h"
#include "StandardAccessible.h"

namespace {

using TextQuestion = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR *);

class AccessibleBridge : public StandardAccessible
{
public:
    AccessibleBridge(HWND window, std::unique_ptr<AccessibleNode> node)
        : StandardAccessible(window), m_node(std::move(node))
    {}

    // A node that is the window's client has the standard object's parent; for any other node the
    // parent is the window's client object, and whether the node has gone is passed along.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override
    {
        if (m_node->isWindowsClient())
            return StandardAccessible::get_accParent(parent);
        return windowObjectAsParent(parent, OBJID_CLIENT, !live());
    }

    HRESULT STDMETHODCALLTYPE get_accChildCount(long *count) override
    {
        if (!count)
            return E_POINTER;
        if (!live())
            return RPC_E_DISCONNECTED;
        *count = m_node->childCount();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        long id = 0;
        if (const HRESULT bad = find(child, id); bad != S_OK)
            return bad;
        // The caller already holds the object for CHILDID_SELF, so only ids from 1 up can be
        // fetched.
        if (id == CHILDID_SELF)
            return E_INVALIDARG;
        // A child window is handed over as its whole window object, OBJID_WINDOW, while the
        // questions below about such a child go to its client object.
        if (HWND window = childWindow(id))
            return msaa::AccessibleObjectFromWindow(window, DWORD(OBJID_WINDOW), IID_IDispatch,
                                                    reinterpret_cast<void **>(object));
        // Null marks an element such as a table's cell: the caller goes on asking this object
        // about it by the same id.
        std::unique_ptr<AccessibleNode> node = m_node->childNode(id);
        if (!node)
            return S_FALSE; // an element, not an object
        *object = newAccessibleObject(this->window(), std::move(node));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        return property(child, name, &IAccessible::get_accName, AccessibleText::Name);
    }

    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override
    {
        return property(child, value, &IAccessible::get_accValue, AccessibleText::Value);
    }

    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override
    {
        return property(child, description, &IAccessible::get_accDescription,
                        AccessibleText::Description);
    }

    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override
    {
        return property(child, help, &IAccessible::get_accHelp, AccessibleText::Help);
    }

    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override
    {
        return property(child, shortcut, &IAccessible::get_accKeyboardShortcut,
                        AccessibleText::KeyboardShortcut);
    }

    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        return property(child, action, &IAccessible::get_accDefaultAction,
                        AccessibleText::DefaultAction);
    }

    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, long *topic) override
    {
        if (m_node->isWindowsClient())
            return StandardAccessible::get_accHelpTopic(file, child, topic);
        if (!file || !topic)
            return E_POINTER;
        *file = nullptr;
        *topic = 0;
        long id = 0;
        const HRESULT bad = find(child, id);
        return bad != S_OK ? bad : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        long id = 0;
        if (const HRESULT bad = find(child, id); bad != S_OK)
            return bad;
        if (standardAnswers(id))
            return StandardAccessible::get_accRole(child, role);
        // The id means something only in this object, so the child's client object is asked with
        // the self that askClientOf supplies.
        if (HWND window = childWindow(id))
            return askClientOf(window, [role](IAccessible &object, VARIANT self) {
                return object.get_accRole(self, role);
            });
        return number(m_node->role(id), role);
    }

    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override
    {
        long id = 0;
        if (const HRESULT bad = find(child, id); bad != S_OK)
            return bad;
        if (standardAnswers(id))
            return StandardAccessible::get_accState(child, state);
        if (HWND window = childWindow(id))
            return askClientOf(window, [state](IAccessible &object, VARIANT self) {
                return object.get_accState(self, state);
            });
        // Visibility belongs to the window, so it is read here and the node adds its own bits: a
        // read-only cell in a hidden form gives STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_READONLY.
        const long shown = IsWindowVisible(window()) ? 0 : STATE_SYSTEM_INVISIBLE;
        return number(m_node->state(id, shown), state);
    }

    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *focused) override
    {
        if (m_node->isWindowsClient())
            return StandardAccessible::get_accFocus(focused);
        if (!focused)
            return E_POINTER;
        msaa::VariantInit(focused);
        if (!live())
            return RPC_E_DISCONNECTED;
        HWND window = m_node->focused();
        return window ? windowObject(window, focused) : S_FALSE; // VT_EMPTY: none here
    }

    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *selected) override
    {
        if (m_node->isWindowsClient())
            return StandardAccessible::get_accSelection(selected);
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
        long id = 0;
        if (const HRESULT bad = find(child, id); bad != S_OK)
            return bad;
        if (standardAnswers(id))
            return StandardAccessible::accLocation(left, top, width, height, child);
        // Both sources give edges in screen coordinates, while MSAA wants a size: edges 100 and
        // 140 give a left of 100 and a width of 40.
        RECT r{};
        if (HWND window = childWindow(id))
            GetWindowRect(window, &r);
        else
            r = m_node->location(id);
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
        if (!live())
            return RPC_E_DISCONNECTED;
        return answer(m_node->hitTest(POINT{x, y}), child);
    }

    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT *end) override
    {
        if (!end)
            return E_POINTER;
        msaa::VariantInit(end);
        long id = 0;
        if (const HRESULT bad = find(start, id); bad != S_OK)
            return bad;
        // The node only names the destination; the kinds it cannot settle itself are carried out
        // here. In a table of 12 cells, NAVDIR_LASTCHILD from CHILDID_SELF gives Child 12, which
        // the default case returns as that id.
        const AccessibleTarget to = m_node->navigate(id, direction);
        switch (to.kind) {
        case AccessibleTarget::Standard:
            return StandardAccessible::accNavigate(direction, start, end);
        case AccessibleTarget::Beside:
            // The move starts from the node's own id among the client object's children, not from
            // id, which counts this node's children.
            return besideInClient(m_node->idInClient(), direction, end);
        case AccessibleTarget::AskChildWindow:
            return askClientOf(childWindow(id),
                               [direction, end](IAccessible &object, VARIANT self) {
                                   return object.accNavigate(direction, self, end);
                               });
        default:
            return answer(to, end);
        }
    }

    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        long id = 0;
        if (const HRESULT bad = find(child, id); bad != S_OK)
            return bad;
        if (standardAnswers(id))
            return StandardAccessible::accDoDefaultAction(child);
        if (HWND window = childWindow(id))
            return askClientOf(window, [](IAccessible &object, VARIANT self) {
                return object.accDoDefaultAction(self);
            });
        return m_node->doDefaultAction(id);
    }

    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        long id = 0;
        if (const HRESULT bad = find(child, id); bad != S_OK)
            return bad;
        if (standardAnswers(id))
            return StandardAccessible::accSelect(flags, child);
        if (HWND window = childWindow(id))
            return askClientOf(window, [flags](IAccessible &object, VARIANT self) {
                return object.accSelect(flags, self);
            });
        return DISP_E_MEMBERNOTFOUND;
    }

    // No name here is a user's to change.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR) override
    {
        long id = 0;
        const HRESULT bad = find(child, id);
        // find runs first, so a dead object or a bad id is reported as such rather than as a
        // missing member.
        return bad != S_OK ? bad : DISP_E_MEMBERNOTFOUND;
    }

    // Only a child window with a value of its own (a field) takes one.
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        long id = 0;
        if (const HRESULT bad = find(child, id); bad != S_OK)
            return bad;
        // For CHILDID_SELF childWindow gives null, so the object itself refuses a value even when
        // it is the window's client.
        HWND window = childWindow(id);
        if (!window)
            return DISP_E_MEMBERNOTFOUND;
        return askClientOf(window, [value](IAccessible &object, VARIANT self) {
            return object.put_accValue(self, value);
        });
    }

private:
    bool live() const { return !windowGone() && m_node->live(); }

    // The window that is the child, or null; none for the object itself.
    HWND childWindow(long id) const { return id == CHILDID_SELF ? nullptr : m_node->windowOf(id); }

    // False for every child id, even on a client node: the standard object speaks here only for
    // the node itself.
    bool standardAnswers(long id) const { return id == CHILDID_SELF && m_node->isWindowsClient(); }

    // S_OK with the child id found, CHILDID_SELF for the object itself;
    // E_INVALIDARG for an id that names no child, whatever a screen reader
    // sends.
    HRESULT find(const VARIANT &child, long &id) const
    {
        // Comes first because the range test below asks the node for its count, and CellsNode, for
        // one, reads its picture there without testing that it exists.
        if (!live())
            return RPC_E_DISCONNECTED;
        // lVal holds the id only under VT_I4; with another type the union's bytes mean something
        // else.
        if (child.vt != VT_I4)
            return E_INVALIDARG;
        // With 5 children, 0 to 5 pass and -1 or 6 is refused. The count is taken now, so an id
        // handed out earlier fails if the children have become fewer.
        if (child.lVal != CHILDID_SELF && (child.lVal < 1 || child.lVal > m_node->childCount()))
            return E_INVALIDARG;
        id = child.lVal;
        return S_OK;
    }

    // A target as MSAA gives it: a child that is an object of its own as
    // that object, an element by its id.
    HRESULT answer(const AccessibleTarget &to, VARIANT *out) const
    {
        // The callers set out to VT_EMPTY beforehand, because the refused and nowhere paths leave
        // it untouched.
        switch (to.kind) {
        case AccessibleTarget::Child:
            if (to.id == CHILDID_SELF)
                return number(CHILDID_SELF, out);
            // The order matches get_accChild: window, then object, then bare id, so an id is
            // returned bare only if the child is neither of the others.
            if (HWND window = childWindow(to.id))
                return windowObject(window, out);
            if (std::unique_ptr<AccessibleNode> node = m_node->childNode(to.id)) {
                // The object goes out as newAccessibleObject returns it, with no AddRef here; by
                // COM's rules the caller releases it.
                out->vt = VT_DISPATCH;
                out->pdispVal = newAccessibleObject(window(), std::move(node));
                return S_OK;
            }
            return number(to.id, out);
        case AccessibleTarget::Window:
            return windowObject(to.window, out);
        case AccessibleTarget::Refused:
            return to.refusal;
        // Also takes Standard, Beside and AskChildWindow, which accNavigate deals with before it
        // comes here; from a hit test they would mean nothing found.
        default:
            return S_FALSE; // VT_EMPTY: nowhere
        }
    }

    // The same question comes in two forms: ask for the standard object or a child's window, which
    // for the node.
    HRESULT property(const VARIANT &child, BSTR *out, TextQuestion ask, AccessibleText which)
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        long id = 0;
        if (const HRESULT bad = find(child, id); bad != S_OK)
            return bad;
        // A call through a member pointer is still virtual: made on this object, it would come
        // straight back to the override that called property, without end. So it is made on the
        // object that standard() gives.
        if (standardAnswers(id))
            return (standard().*ask)(child, out);
        if (HWND window = childWindow(id))
            return askClientOf(window, [out, ask](IAccessible &object, VARIANT self) {
                return (object.*ask)(self, out);
            });
        return text(m_node->text(which, id), out);
    }

    std::unique_ptr<AccessibleNode> m_node;
};

} // namespace

IDispatch *newAccessibleObject(HWND window, std::unique_ptr<AccessibleNode> node)
{
    auto *object = new AccessibleBridge(window, std::move(node));
    return static_cast<IAccessible *>(object);
}

LRESULT answerWithAccessibleObject(HWND window, std::unique_ptr<AccessibleNode> node, WPARAM w)
{
    // This is the base's static answer to the message, not the member above that turns a target
    // into a VARIANT.
    return StandardAccessible::answer(new AccessibleBridge(window, std::move(node)), w);
}
