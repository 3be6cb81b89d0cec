#include "SaveLeftovers.h"

#include "SaveNames.h"

#include <windows.h>

namespace {

std::wstring computerName()
{
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &size) || size == 0)
        return L"localhost";
    return std::wstring(name, size);
}

// A process that has ended may still be known while someone holds a handle
// to it, and its number is given again once it is free: a process started
// after the file was made is not the one that made it.
bool writerIsGone(DWORD pid, const FILETIME &fileMade)
{
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid);
    if (!process)
        return GetLastError() == ERROR_INVALID_PARAMETER;
    bool gone = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    FILETIME started, ended, kernel, user;
    if (!gone && GetProcessTimes(process, &started, &ended, &kernel, &user))
        gone = CompareFileTime(&started, &fileMade) > 0;
    CloseHandle(process);
    return gone;
}

} // namespace

std::wstring temporaryName(const std::wstring &target, int number)
{
    return temporaryName(target, computerName(), GetCurrentProcessId(), number);
}

void removeLeftovers(const std::wstring &target)
{
    const std::wstring folder = folderPrefix(target);
    const std::wstring computer = computerName();
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(temporaryNamePattern(target).c_str(), FindExInfoBasic,
                                           &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const auto owner = temporaryOwner(std::wstring(found.cFileName), target);
        if (owner && owner->host == computer &&
            !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            writerIsGone(static_cast<DWORD>(owner->pid), found.ftCreationTime))
            DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}
