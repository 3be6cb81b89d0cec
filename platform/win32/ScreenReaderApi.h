#pragma once

#include <windows.h>

#include <oleacc.h>

// The functions that the program calls in the screen readers' DLLs (oleacc,
// and ole32 and oleaut32 under it), found in the system folder's copies the
// first time a screen reader asks, so that start-up does not pay for them.
// They are looked up by name rather than delay-loaded: mingw-w64's delay-load
// helper writes each address into the import table, which binutils 2.44 and
// Microsoft's linker leave read-only, as Windows then maps it. The program
// links no import library of these DLLs, so a call that bypasses this
// namespace fails to link. Without the DLL, each call fails as its own
// function fails: an error, 0 or no string.
namespace msaa {

HRESULT CreateStdAccessibleObject(HWND window, LONG object, REFIID id, void **out);
HRESULT AccessibleObjectFromWindow(HWND window, DWORD object, REFIID id, void **out);
LRESULT LresultFromObject(REFIID id, WPARAM w, IUnknown *object);
HRESULT CoInitializeEx(void *reserved, DWORD model);
BSTR SysAllocStringLen(const OLECHAR *text, UINT length);
void VariantInit(VARIANT *variant);
HRESULT VariantClear(VARIANT *variant);

} // namespace msaa
