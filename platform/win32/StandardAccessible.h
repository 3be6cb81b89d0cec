#pragma once

#include "ScreenReaderApi.h"

#include <windows.h>

#include <oleacc.h>

#include <string>

// An IAccessible that answers as Windows' standard object for a window's
// client area does, except where a subclass knows better: what Windows
// knows of a window (its parent, its focus, its place) stays Windows'
// answer, and a subclass overrides only what the standard object cannot
// know, such as a custom control's role. It keeps the window's handle, never
// a pointer into the program, so a screen reader that holds it after the
// window is gone is told so instead of reaching freed memory.
class StandardAccessible : public IAccessible
{
public:
    // WM_GETOBJECT's answer for a new object, which it takes over: 0, which
    // leaves the answer to Windows, when the system made no standard object.
    static LRESULT answer(StandardAccessible *object, WPARAM w);
    // OBJID_CLIENT, the window's client area, which this program serves
    // itself (a form serves its tables of cells as well, FormAccessible.h).
    static bool asksForClient(LPARAM l) { return LONG(l) == LONG(OBJID_CLIENT); }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: the standard object's, which serves IAccessible's type.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo **info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR *names, UINT count, LCID locale,
                                            DISPID *ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS *parameters, VARIANT *result, EXCEPINFO *exception,
                                     UINT *argumentError) override;

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long *count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, long *topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long *left, long *top, long *width, long *height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT *end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT *child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

protected:
    // Answers as the standard object for that part of the window: its client
    // area, or the window as a whole (OBJID_WINDOW).
    explicit StandardAccessible(HWND window, LONG object = OBJID_CLIENT);
    virtual ~StandardAccessible();

    HWND window() const { return m_window; }
    IAccessible &standard() const { return *m_standard; }
    bool windowGone() const { return !IsWindow(m_window); }

    static bool isSelf(const VARIANT &child)
    {
        return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }
    // A parent that is this window's standard object of that kind: its client
    // area, for an object drawn in it, or the window as a whole, for the
    // window's own client object. Disconnected once what this object shows
    // is gone.
    HRESULT windowObjectAsParent(IDispatch **parent, LONG object, bool gone) const;
    // A move from this object's place among the children of its window's
    // client object (child id idInClient there), as that object makes it.
    // Only an object is given: a child id from here would name one of this
    // object's own children, so a sibling that the client object tells only
    // by its id is refused, and a screen reader asks the client object.
    HRESULT besideInClient(long idInClient, long direction, VARIANT *end) const;
    // A child window's property, from the object that the window itself
    // serves for its client area, which knows more than its frame's.
    template <class Ask> static HRESULT askClientOf(HWND child, Ask ask)
    {
        IAccessible *object = nullptr;
        const HRESULT made = msaa::AccessibleObjectFromWindow(
            child, DWORD(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void **>(&object));
        if (FAILED(made) || !object)
            return FAILED(made) ? made : E_FAIL;
        VARIANT self;
        number(CHILDID_SELF, &self);
        const HRESULT result = ask(*object, self);
        object->Release();
        return result;
    }
    // The object that a window serves for itself as a whole (OBJID_WINDOW),
    // as an answer that leads to it.
    static HRESULT windowObject(HWND window, VARIANT *out);
    // A text answer; S_FALSE with no string for an empty one, as MSAA asks.
    static HRESULT text(const std::wstring &value, BSTR *out);
    static HRESULT number(long value, VARIANT *out);

private:
    HWND m_window;
    IAccessible *m_standard = nullptr;
    LONG m_references = 1;
};
