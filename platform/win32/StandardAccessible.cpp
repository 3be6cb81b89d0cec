/*
 * Wraps the accessible object that Windows makes for a window, so that a subclass can change
 * single answers and leave the rest to it. Calls are forwarded while the window lives and fail
 * with RPC_E_DISCONNECTED afterwards, because a screen reader may hold the object longer than the
 * window exists. The object counts its references and deletes itself at the last one; answer
 * passes it to the screen reader and gives up the program's own reference. The helpers between the
 * forwarded calls fill in results for overrides.
 */
#include "StandardAccessible.h"

#include "ScreenReaderApi.h"

StandardAccessible::StandardAccessible(HWND window, LONG object) : m_window(window)
{
    msaa::CreateStdAccessibleObject(window, object, IID_IAccessible,
                                    reinterpret_cast<void **>(&m_standard));
}

StandardAccessible::~StandardAccessible()
{
    if (m_standard)
        m_standard->Release();
}

LRESULT StandardAccessible::answer(StandardAccessible *object, WPARAM w)
{
    // A screen reader in another process gets the object through COM, which
    // this thread may not have started yet; an apartment of its own keeps
    // the calls on this thread, between its messages.
    static const HRESULT started = msaa::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)started;
    LRESULT result = 0;
    // The result holds a reference of its own, so the program's is released in either case, and
    // the caller must not touch the object afterwards. Without a standard object the answer stays
    // 0.
    if (object->m_standard)
        result = msaa::LresultFromObject(IID_IAccessible, w, object);
    object->Release();
    return result;
}

// An empty value counts as no text and gives null with S_FALSE. Null for a value that has text
// therefore means that the allocation failed.
HRESULT StandardAccessible::text(const std::wstring &value, BSTR *out)
{
    if (!out)
        return E_POINTER;
    *out = value.empty() ? nullptr : msaa::SysAllocStringLen(value.data(), UINT(value.size()));
    if (!value.empty() && !*out)
        return E_OUTOFMEMORY;
    return value.empty() ? S_FALSE : S_OK;
}

HRESULT StandardAccessible::windowObject(HWND window, VARIANT *out)
{
    msaa::VariantInit(out);
    out->vt = VT_DISPATCH;
    // This asks the window through WM_GETOBJECT, so a window that answers for itself gives its own
    // object instead of Windows' standard one.
    const HRESULT made = msaa::AccessibleObjectFromWindow(
        window, DWORD(OBJID_WINDOW), IID_IDispatch, reinterpret_cast<void **>(&out->pdispVal));
    // Left at VT_DISPATCH, the variant would have its owner release an object that was never
    // delivered.
    if (FAILED(made))
        out->vt = VT_EMPTY;
    return made;
}

HRESULT StandardAccessible::number(long value, VARIANT *out)
{
    if (!out)
        return E_POINTER;
    msaa::VariantInit(out);
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

HRESULT StandardAccessible::QueryInterface(REFIID id, void **object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) ||
        IsEqualIID(id, IID_IAccessible)) {
        *object = static_cast<IAccessible *>(this);
        AddRef();
        return S_OK;
    }
    // IOleWindow tells a screen reader the object's window. Nothing else of
    // the standard object's is handed out: its IEnumVARIANT, which
    // AccessibleChildren prefers, lists only the child windows, never the
    // children that a subclass adds.
    if (IsEqualIID(id, IID_IOleWindow) && m_standard && !windowGone())
        return m_standard->QueryInterface(id, object);
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG StandardAccessible::AddRef()
{
    return ULONG(InterlockedIncrement(&m_references));
}

ULONG StandardAccessible::Release()
{
    // The count is kept in a local because the member is gone once the object has deleted itself.
    const LONG left = InterlockedDecrement(&m_references);
    if (left == 0)
        delete this;
    return ULONG(left);
}

// Every call below is the standard object's, while the window lives.
#define STANDARD(call) return windowGone() ? RPC_E_DISCONNECTED : m_standard->call

// In the forwarded calls out parameters go on unchecked, null included, and stay unwritten when
// the window is gone.
HRESULT StandardAccessible::GetTypeInfoCount(UINT *count)
{
    STANDARD(GetTypeInfoCount(count));
}

HRESULT StandardAccessible::GetTypeInfo(UINT index, LCID locale, ITypeInfo **info)
{
    STANDARD(GetTypeInfo(index, locale, info));
}

HRESULT StandardAccessible::GetIDsOfNames(REFIID id, LPOLESTR *names, UINT count, LCID locale,
                                          DISPID *ids)
{
    STANDARD(GetIDsOfNames(id, names, count, locale, ids));
}

HRESULT StandardAccessible::Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                   DISPPARAMS *parameters, VARIANT *result, EXCEPINFO *exception,
                                   UINT *argumentError)
{
    STANDARD(Invoke(member, id, locale, flags, parameters, result, exception, argumentError));
}

HRESULT StandardAccessible::get_accParent(IDispatch **parent)
{
    STANDARD(get_accParent(parent));
}

// The caller says whether its object is gone, so the test can cover more than the window, such as
// a group that the form no longer reads.
HRESULT StandardAccessible::windowObjectAsParent(IDispatch **parent, LONG object, bool gone) const
{
    if (!parent)
        return E_POINTER;
    *parent = nullptr;
    if (gone)
        return RPC_E_DISCONNECTED;
    return msaa::AccessibleObjectFromWindow(m_window, DWORD(object), IID_IDispatch,
                                            reinterpret_cast<void **>(parent));
}

// Finds the neighbour of child idInClient by asking the window's client object, which knows the
// order of its children. The end pointer must not be null, since it is read after a successful
// move.
HRESULT StandardAccessible::besideInClient(long idInClient, long direction, VARIANT *end) const
{
    IAccessible *client = nullptr;
    const HRESULT made = msaa::AccessibleObjectFromWindow(
        m_window, DWORD(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void **>(&client));
    if (FAILED(made) || !client)
        return FAILED(made) ? made : E_FAIL;
    VARIANT self;
    number(idInClient, &self);
    const HRESULT result = client->accNavigate(direction, self, end);
    client->Release();
    // A bare number names a child of the client object, but the receiver would take it for a child
    // of the object it asked. A move from 3 that gives the number 4 is therefore turned into an
    // error, and only an object is passed on.
    if (result == S_OK && end->vt != VT_DISPATCH) {
        msaa::VariantClear(end);
        return DISP_E_MEMBERNOTFOUND;
    }
    return result;
}

// Belongs with get_accChild, accNavigate and accHitTest: a subclass that adds children has to
// change them together, or their ids no longer agree with the count.
HRESULT StandardAccessible::get_accChildCount(long *count)
{
    STANDARD(get_accChildCount(count));
}

HRESULT StandardAccessible::get_accChild(VARIANT child, IDispatch **object)
{
    STANDARD(get_accChild(child, object));
}

HRESULT StandardAccessible::get_accName(VARIANT child, BSTR *name)
{
    STANDARD(get_accName(child, name));
}

HRESULT StandardAccessible::get_accValue(VARIANT child, BSTR *value)
{
    STANDARD(get_accValue(child, value));
}

HRESULT StandardAccessible::get_accDescription(VARIANT child, BSTR *description)
{
    STANDARD(get_accDescription(child, description));
}

HRESULT StandardAccessible::get_accRole(VARIANT child, VARIANT *role)
{
    STANDARD(get_accRole(child, role));
}

HRESULT StandardAccessible::get_accState(VARIANT child, VARIANT *state)
{
    STANDARD(get_accState(child, state));
}

HRESULT StandardAccessible::get_accHelp(VARIANT child, BSTR *help)
{
    STANDARD(get_accHelp(child, help));
}

HRESULT StandardAccessible::get_accHelpTopic(BSTR *file, VARIANT child, long *topic)
{
    STANDARD(get_accHelpTopic(file, child, topic));
}

HRESULT StandardAccessible::get_accKeyboardShortcut(VARIANT child, BSTR *shortcut)
{
    STANDARD(get_accKeyboardShortcut(child, shortcut));
}

HRESULT StandardAccessible::get_accFocus(VARIANT *child)
{
    STANDARD(get_accFocus(child));
}

HRESULT StandardAccessible::get_accSelection(VARIANT *children)
{
    STANDARD(get_accSelection(children));
}

HRESULT StandardAccessible::get_accDefaultAction(VARIANT child, BSTR *action)
{
    STANDARD(get_accDefaultAction(child, action));
}

HRESULT StandardAccessible::accSelect(long flags, VARIANT child)
{
    STANDARD(accSelect(flags, child));
}

HRESULT StandardAccessible::accLocation(long *left, long *top, long *width, long *height,
                                        VARIANT child)
{
    STANDARD(accLocation(left, top, width, height, child));
}

// GroupedWindowAccessible falls back on this for moves into a button and for a button that has
// left its group, so it has to remain the standard object's own answer.
HRESULT StandardAccessible::accNavigate(long direction, VARIANT start, VARIANT *end)
{
    STANDARD(accNavigate(direction, start, end));
}

HRESULT StandardAccessible::accHitTest(long left, long top, VARIANT *child)
{
    STANDARD(accHitTest(left, top, child));
}

HRESULT StandardAccessible::accDoDefaultAction(VARIANT child)
{
    STANDARD(accDoDefaultAction(child));
}

HRESULT StandardAccessible::put_accName(VARIANT child, BSTR name)
{
    STANDARD(put_accName(child, name));
}

HRESULT StandardAccessible::put_accValue(VARIANT child, BSTR value)
{
    STANDARD(put_accValue(child, value));
}
