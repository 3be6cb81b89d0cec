#pragma once

// What every MSAA test asks with: a child id as a VARIANT, a COM pointer
// released at the end of its scope, an object's texts and its roles' names.
#include <oleacc.h>

#include <string>

inline VARIANT childId(long id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

template <class Interface> struct Held
{
    Interface *p = nullptr;
    Held() = default;
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;
    ~Held()
    {
        if (p)
            p->Release();
    }
    Interface *operator->() const { return p; }
    void **out() { return reinterpret_cast<void **>(&p); }
};

// One of an object's texts (get_accName, get_accDescription, …) for a child
// id: "?" when the object refuses, and `absent` when it answers with no text
// at all, which a caller may tell from an empty one.
inline std::wstring textOf(IAccessible &object,
                           HRESULT (STDMETHODCALLTYPE IAccessible::*ask)(VARIANT, BSTR *), long id,
                           const wchar_t *absent = L"")
{
    BSTR text = nullptr;
    const HRESULT result = (object.*ask)(childId(id), &text);
    std::wstring out = FAILED(result) ? L"?" : text ? std::wstring(text) : std::wstring(absent);
    SysFreeString(text);
    return out;
}

// An MSAA role by the name of its constant without ROLE_SYSTEM_, or its
// number for one that the editor never shows.
inline std::string roleName(long role)
{
    static const struct
    {
        long role;
        const char *name;
    } names[] = {{ROLE_SYSTEM_CLIENT, "CLIENT"},
                 {ROLE_SYSTEM_GRAPHIC, "GRAPHIC"},
                 {ROLE_SYSTEM_PUSHBUTTON, "PUSHBUTTON"},
                 {ROLE_SYSTEM_STATICTEXT, "STATICTEXT"},
                 {ROLE_SYSTEM_RADIOBUTTON, "RADIOBUTTON"},
                 {ROLE_SYSTEM_TEXT, "TEXT"},
                 {ROLE_SYSTEM_WINDOW, "WINDOW"},
                 {ROLE_SYSTEM_TABLE, "TABLE"},
                 {ROLE_SYSTEM_CELL, "CELL"},
                 {ROLE_SYSTEM_GROUPING, "GROUPING"}};
    for (const auto &known : names) {
        if (known.role == role)
            return known.name;
    }
    return std::to_string(role);
}
