/*
 * The EDIT window itself holds the text, which goes in and out as UTF-8. The subclass procedure
 * keepOneLine gets messages before the control does: accessibility requests are tried first, then
 * typed characters, set text and pastes are filtered, and the rest passes on. setText needs no
 * filter of its own, since SetWindowTextW arrives there as WM_SETTEXT.
 */
#include "ChildWindowAccessible.h"
#include "TEdit.h"
#include "Unicode.h"
#include "Win32Child.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>

namespace {

// Breaks are dropped, with no space in their place: "a\r\nb" becomes "ab".
std::wstring withoutLineBreaks(std::wstring text)
{
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](wchar_t c) { return c == L'\r' || c == L'\n'; }),
               text.end());
    return text;
}

// A single-line EDIT control. It never holds a line break, however the text
// comes in: typed, pasted, or set by anyone, screen readers' automation too;
// and it holds as much text as it is given. Screen readers know it by the
// label that stands for it.
class Win32Edit : public Win32Child<EditDriver>
{
public:
    explicit Win32Edit(TEdit &edit)
        : Win32Child(edit, L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE)
    {
        SetWindowSubclass(window(), keepOneLine, 0, 0);
        SendMessageW(window(), EM_SETLIMITTEXT, 0, 0); // 0: as much as the system allows
    }
    ~Win32Edit() override { RemoveWindowSubclass(window(), keepOneLine, 0); }

    std::string text() const override
    {
        // One more than the length, for the terminator that GetWindowTextW writes. The length may
        // be reported larger than the text, so the string is cut to the count really copied.
        std::wstring text(std::size_t(GetWindowTextLengthW(window())) + 1, L'\0');
        text.resize(std::size_t(GetWindowTextW(window(), text.data(), int(text.size()))));
        return narrowed(text);
    }

    void setText(const std::string &text) override
    {
        SetWindowTextW(window(), widened(text).c_str());
    }

    long accessibleRole() const override { return ROLE_SYSTEM_TEXT; }
    std::wstring accessibleName() const override
    {
        return widened(control().NameForScreenReaders());
    }
    std::wstring accessibleValue() const override { return widened(text()); }

private:
    static LRESULT CALLBACK keepOneLine(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                        DWORD_PTR)
    {
        LRESULT result = 0;
        if (answerAccessibility(window, message, w, l, result))
            return result;
        switch (message) {
        case WM_CHAR:
            // Enter arrives as \r and Ctrl+Enter as \n.
            if (w == L'\r' || w == L'\n')
                return 0;
            break;
        case WM_SETTEXT: {
            // A null l counts as empty text. The cleaned copy must live until DefSubclassProc
            // returns.
            const std::wstring text =
                withoutLineBreaks(l ? reinterpret_cast<const wchar_t *>(l) : L"");
            return DefSubclassProc(window, message, w, reinterpret_cast<LPARAM>(text.c_str()));
        }
        case WM_PASTE:
            pasteWithoutLineBreaks(window);
            return 0;
        }
        return DefSubclassProc(window, message, w, l);
    }

    static void pasteWithoutLineBreaks(HWND window)
    {
        // Fails while another program holds the clipboard open; the paste then changes nothing.
        if (!OpenClipboard(window))
            return;
        std::wstring text;
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto *chars = static_cast<const wchar_t *>(GlobalLock(data))) {
                // Copied while locked, since the clipboard owns the memory and the handle may not
                // be used after CloseClipboard.
                text = withoutLineBreaks(chars);
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        // Replaces the selection, or inserts at the caret without one; TRUE lets the user undo it.
        SendMessageW(window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    }
};

} // namespace

std::unique_ptr<EditDriver> newEditDriver(TEdit &edit)
{
    return std::make_unique<Win32Edit>(edit);
}
