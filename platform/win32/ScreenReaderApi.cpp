#include "ScreenReaderApi.h"

#include <string>

namespace {

// From the system folder only: a DLL of the same name beside the program or
// in the working folder is never loaded in its place.
HMODULE systemLibrary(const wchar_t *name)
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    const std::wstring path = std::wstring(folder, length) + L'\\' + name;
    return LoadLibraryW(path.c_str());
}

// Loaded once and never freed, as an import is: a screen reader may hold an
// object of the program until the program ends.
template <class Function> Function *lookUp(const wchar_t *library, const char *name)
{
    HMODULE module = systemLibrary(library);
    return module ? reinterpret_cast<Function *>(
                        reinterpret_cast<void *>(GetProcAddress(module, name)))
                  : nullptr;
}

// The function's own type, from the system header's declaration.
#define LOOK_UP(library, function)                                                                 \
    static auto *const found = lookUp<decltype(::function)>(library, #function)

} // namespace

namespace msaa {

HRESULT CreateStdAccessibleObject(HWND window, LONG object, REFIID id, void **out)
{
    LOOK_UP(L"oleacc.dll", CreateStdAccessibleObject);
    return found ? found(window, object, id, out) : E_NOTIMPL;
}

HRESULT AccessibleObjectFromWindow(HWND window, DWORD object, REFIID id, void **out)
{
    LOOK_UP(L"oleacc.dll", AccessibleObjectFromWindow);
    return found ? found(window, object, id, out) : E_NOTIMPL;
}

LRESULT LresultFromObject(REFIID id, WPARAM w, IUnknown *object)
{
    LOOK_UP(L"oleacc.dll", LresultFromObject);
    return found ? found(id, w, object) : 0;
}

HRESULT CoInitializeEx(void *reserved, DWORD model)
{
    LOOK_UP(L"ole32.dll", CoInitializeEx);
    return found ? found(reserved, model) : E_NOTIMPL;
}

BSTR SysAllocStringLen(const OLECHAR *text, UINT length)
{
    LOOK_UP(L"oleaut32.dll", SysAllocStringLen);
    return found ? found(text, length) : nullptr;
}

void VariantInit(VARIANT *variant)
{
    LOOK_UP(L"oleaut32.dll", VariantInit);
    if (found)
        found(variant);
    else
        variant->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT *variant)
{
    LOOK_UP(L"oleaut32.dll", VariantClear);
    return found ? found(variant) : E_NOTIMPL;
}

} // namespace msaa
