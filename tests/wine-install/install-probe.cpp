// The installer test's eyes and hands inside Windows: it reads a shortcut as
// the shell does, names the shell's folders, runs a program together with
// everything that program starts, and presses Save in the window that a
// shortcut opens.
//
//   install-probe folders                the user's Documents and Start-menu
//                                        programs, and Program Files
//   install-probe shortcut LINK.lnk      target, working folder, icon
//   install-probe run-all PROGRAM [ARGUMENTS...]
//   install-probe open-and-save LINK.lnk|PROGRAM.exe
//
// Paths are printed in UTF-8, one "name=value" a line.
#include "Narrow.h"

#include <windows.h>

#include <oleacc.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

namespace {

void print(const char *name, const std::wstring &value)
{
    std::printf("%s=%s\n", name, narrow(value).c_str());
}

// On standard output, with the rest, so that the test that reads it can show it.
int fail(const char *what)
{
    std::printf("install-probe: %s (error %lu)\n", what, GetLastError());
    return 1;
}

int printFolders()
{
    const struct
    {
        const char *name;
        const KNOWNFOLDERID &id;
    } folders[] = {{"Documents", FOLDERID_Documents},
                   {"Programs", FOLDERID_Programs},
                   {"ProgramFiles", FOLDERID_ProgramFiles}};
    for (const auto &folder : folders) {
        PWSTR path = nullptr;
        if (FAILED(SHGetKnownFolderPath(folder.id, 0, nullptr, &path)))
            return fail("SHGetKnownFolderPath failed");
        print(folder.name, path);
        CoTaskMemFree(path);
    }
    return 0;
}

struct Shortcut
{
    std::wstring target;
    std::wstring workingFolder;
    std::wstring arguments;
    std::wstring iconFile;
    int iconIndex = 0;
};

bool readShortcut(const wchar_t *link, Shortcut &out)
{
    IShellLinkW *shellLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&shellLink))))
        return false;
    IPersistFile *file = nullptr;
    bool read = SUCCEEDED(shellLink->QueryInterface(IID_PPV_ARGS(&file))) &&
                SUCCEEDED(file->Load(link, STGM_READ));
    wchar_t text[MAX_PATH * 2];
    // SLGP_RAWPATH: the path as stored, not one that the shell went looking
    // for because the stored one is missing.
    read = read && SUCCEEDED(shellLink->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH));
    if (read)
        out.target = text;
    read = read && SUCCEEDED(shellLink->GetWorkingDirectory(text, MAX_PATH * 2));
    if (read)
        out.workingFolder = text;
    read = read && SUCCEEDED(shellLink->GetArguments(text, MAX_PATH * 2));
    if (read)
        out.arguments = text;
    read = read && SUCCEEDED(shellLink->GetIconLocation(text, MAX_PATH * 2, &out.iconIndex));
    if (read)
        out.iconFile = text;
    if (file)
        file->Release();
    shellLink->Release();
    return read;
}

int printShortcut(const wchar_t *link)
{
    Shortcut shortcut;
    if (!readShortcut(link, shortcut))
        return fail("cannot read the shortcut");
    print("target", shortcut.target);
    print("working-folder", shortcut.workingFolder);
    print("arguments", shortcut.arguments);
    print("icon", shortcut.iconFile + L"," + std::to_wstring(shortcut.iconIndex));
    HICON icon = nullptr;
    const UINT found =
        ExtractIconExW(shortcut.iconFile.c_str(), shortcut.iconIndex, &icon, nullptr, 1);
    std::printf("icon-loads=%s\n", found == 1 && icon ? "yes" : "no");
    if (icon)
        DestroyIcon(icon);
    return 0;
}

std::wstring quoted(const wchar_t *argument)
{
    return std::wstring(L"\"") + argument + L"\"";
}

// NSIS's uninstaller copies itself into a temporary folder, starts the copy
// and ends at once; only the copy removes anything. A job holds the program
// and whatever it starts, so waiting for the job to empty waits for the copy.
int runAll(int argc, wchar_t **argv)
{
    std::wstring commandLine = quoted(argv[0]);
    for (int i = 1; i < argc; ++i)
        commandLine += L" " + std::wstring(argv[i]);
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    const HANDLE port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT association{job, port};
    if (!job || !port ||
        !SetInformationJobObject(job, JobObjectAssociateCompletionPortInformation, &association,
                                 sizeof association))
        return fail("cannot make a job");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                        nullptr, nullptr, &startup, &process))
        return fail("cannot start the program");
    if (!AssignProcessToJobObject(job, process.hProcess))
        return fail("cannot put the program into the job");
    ResumeThread(process.hThread);

    DWORD message = 0;
    ULONG_PTR key = 0;
    LPOVERLAPPED overlapped = nullptr;
    for (;;) {
        if (!GetQueuedCompletionStatus(port, &message, &key, &overlapped, 60000))
            return fail("the program and what it started did not end within 60 s");
        if (message == JOB_OBJECT_MSG_ACTIVE_PROCESS_ZERO)
            break;
    }
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    std::printf("exit-code=%lu\n", exitCode);
    return static_cast<int>(exitCode);
}

struct WindowSearch
{
    DWORD processId;
    const std::wstring *imagePath;
    HWND found;
};

std::wstring imagePathOf(DWORD processId)
{
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return {};
    wchar_t path[MAX_PATH * 2];
    DWORD size = MAX_PATH * 2;
    const bool named = QueryFullProcessImageNameW(process, 0, path, &size);
    CloseHandle(process);
    return named ? std::wstring(path, size) : std::wstring();
}

// A main window: visible, owned by no other, of the process with that ID or
// else of a process started from that program file.
BOOL CALLBACK findMainWindow(HWND window, LPARAM l)
{
    auto *search = reinterpret_cast<WindowSearch *>(l);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER))
        return TRUE;
    const bool ours = search->processId
                          ? owner == search->processId
                          : lstrcmpiW(imagePathOf(owner).c_str(), search->imagePath->c_str()) == 0;
    if (ours) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The editor's Save button has no window: the form paints it. It is found as
// a screen reader finds it, as the push button named Save among the children
// of the form's accessible object, which tells its place on the screen.
bool saveButtonCentre(HWND form, POINT &centre)
{
    IAccessible *object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(form, DWORD(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void **>(&object))) ||
        !object)
        return false;
    long count = 0;
    object->get_accChildCount(&count);
    bool found = false;
    for (long id = 1; id <= count && !found; ++id) {
        VARIANT child;
        VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = id;
        BSTR name = nullptr;
        VARIANT role;
        VariantInit(&role);
        long left = 0, top = 0, width = 0, height = 0;
        found = object->get_accName(child, &name) == S_OK && name &&
                std::wstring(name) == L"Save" && SUCCEEDED(object->get_accRole(child, &role)) &&
                role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_PUSHBUTTON &&
                SUCCEEDED(object->accLocation(&left, &top, &width, &height, child));
        SysFreeString(name);
        centre = {left + width / 2, top + height / 2};
    }
    object->Release();
    return found && ScreenToClient(form, &centre);
}

// Whatever window of the process is open besides the main one: an error box.
BOOL CALLBACK printOwnedWindow(HWND window, LPARAM l)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == static_cast<DWORD>(l) && IsWindowVisible(window) && GetWindow(window, GW_OWNER)) {
        wchar_t text[256] = {};
        GetWindowTextW(window, text, 256);
        print("open-box-caption", text);
        EnumChildWindows(
            window,
            [](HWND child, LPARAM) -> BOOL {
                wchar_t line[256] = {};
                if (GetWindowTextW(child, line, 256) > 0)
                    print("open-box-text", line);
                return TRUE;
            },
            0);
    }
    return TRUE;
}

HWND waitForWindow(WindowSearch search)
{
    for (int tries = 0; tries < 800; ++tries) {
        EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        Sleep(50);
    }
    return nullptr;
}

// Presses the button with the pointer, as the user does: the editor's Save
// button takes no focus and has no key. Sent, not posted, so that the save
// has run when the release returns; a save that opens an error box does not
// return until the box is closed, hence the time limit.
bool pressWithPointer(HWND form, POINT at)
{
    const LPARAM inside = MAKELPARAM(at.x, at.y);
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(form, WM_LBUTTONDOWN, MK_LBUTTON, inside, SMTO_ABORTIFHUNG, 15000,
                               &result) &&
           SendMessageTimeoutW(form, WM_LBUTTONUP, 0, inside, SMTO_ABORTIFHUNG, 15000, &result);
}

// Opens a shortcut or a program as Explorer does, through the shell, which
// starts a shortcut's target in its working folder, and a program in the
// folder it is asked from.
int openAndSave(const wchar_t *path)
{
    Shortcut shortcut;
    const std::wstring name = path;
    const bool isShortcut =
        name.size() > 4 && lstrcmpiW(name.c_str() + name.size() - 4, L".lnk") == 0;
    if (!isShortcut)
        shortcut.target = name;
    else if (!readShortcut(path, shortcut))
        return fail("cannot read the shortcut");
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    execute.lpFile = path;
    execute.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&execute))
        return fail("the shell did not start the program");
    // Wine's shell starts a shortcut's program without handing back its
    // process; Windows' hands it back. Without it, the program's window is
    // found by the program file it was started from.
    WindowSearch search{execute.hProcess ? GetProcessId(execute.hProcess) : 0, &shortcut.target,
                        nullptr};
    const HWND window = waitForWindow(search);
    if (!window)
        return fail("the program opened no window within 40 s");
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    const HANDLE process =
        execute.hProcess ? execute.hProcess : OpenProcess(SYNCHRONIZE, FALSE, processId);

    POINT save{};
    if (!saveButtonCentre(window, save))
        return fail("the window has no Save button");
    if (!pressWithPointer(window, save)) {
        EnumWindows(printOwnedWindow, static_cast<LPARAM>(processId));
        return fail("Save did not return within 15 s");
    }
    EnumWindows(printOwnedWindow, static_cast<LPARAM>(processId));
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (!process || WaitForSingleObject(process, 15000) != WAIT_OBJECT_0)
        return fail("the program did not end within 15 s of closing its window");
    std::printf("saved=yes\n");
    return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    // Device pixels, as the editor, which is DPI aware, lays itself out in
    // and tells its controls' places.
    SetProcessDPIAware();
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return fail("cannot start COM");
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"folders" && argc == 2)
        return printFolders();
    if (command == L"shortcut" && argc == 3)
        return printShortcut(argv[2]);
    if (command == L"run-all" && argc >= 3)
        return runAll(argc - 2, argv + 2);
    if (command == L"open-and-save" && argc == 3)
        return openAndSave(argv[2]);
    std::fprintf(stderr, "usage: install-probe folders | shortcut LINK | run-all PROGRAM "
                         "[ARGUMENTS...] | open-and-save LINK|PROGRAM\n");
    return 2;
}
