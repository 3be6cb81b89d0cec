#pragma once

// What every MSAA test asks with: a child id as a VARIANT, and a COM pointer
// released at the end of its scope.
#include <oleacc.h>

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
