#include "Drivers.h"
#include "TForm.h"
#include "Unicode.h"
#include "Win32Form.h"

#include <commctrl.h>
#include <windows.h>

namespace {

class Win32Application : public ApplicationDriver
{
public:
    Win32Application()
    {
        // Loads the common controls that the manifest names (version 6, with
        // the visual styles) for the standard controls too.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
    }

    std::string programFileName() const override
    {
        std::wstring path(MAX_PATH, L'\0');
        for (;;) {
            const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
            if (length < path.size()) {
                path.resize(length);
                break;
            }
            path.resize(path.size() * 2);
        }
        return narrowed(path.substr(path.find_last_of(L"\\/") + 1));
    }

    int run(TForm &mainForm) override
    {
        static_cast<Win32Form &>(mainForm.Driver()).makeMain();
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // Tab and the arrow keys move through a form's controls as in a
            // dialog.
            HWND root = GetAncestor(message.hwnd, GA_ROOT);
            if (root && Win32Form::of(root) && IsDialogMessageW(root, &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return int(message.wParam);
    }

    void showError(const std::string &caption, const std::string &text, TForm *owner) override
    {
        // The box ends whatever drag was under way.
        ReleaseCapture();
        HWND ownerWindow = owner ? static_cast<Win32Form &>(owner->Driver()).window() : nullptr;
        MessageBoxW(ownerWindow, widened(text).c_str(), widened(caption).c_str(),
                    MB_ICONERROR | MB_OK);
    }
};

} // namespace

std::unique_ptr<ApplicationDriver> newApplicationDriver(int &, char **)
{
    return std::make_unique<Win32Application>();
}
