#include "SaveLeftovers.h"

#include "WidePath.h"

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

std::wstring stem(const std::wstring &target)
{
    return L"." + target.substr(folderPrefix(target).size()) + L".";
}

bool allDigits(const std::wstring &text)
{
    return !text.empty() && text.find_first_not_of(L"0123456789") == std::wstring::npos;
}

// The writer's process number of a leftover written on this computer, or 0.
DWORD writerOnThisComputer(const std::wstring &name, const std::wstring &target)
{
    const std::wstring head = stem(target) + computerName() + L".";
    const std::wstring tail = L".tmp";
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return 0;
    const std::wstring middle = name.substr(head.size(), name.size() - head.size() - tail.size());
    const auto dot = middle.find(L'.');
    if (dot == std::wstring::npos || dot > 9 || !allDigits(middle.substr(0, dot)) ||
        !allDigits(middle.substr(dot + 1)))
        return 0;
    return static_cast<DWORD>(std::stoul(middle.substr(0, dot)));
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
    return folderPrefix(target) + stem(target) + computerName() + L"." +
           std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(number) + L".tmp";
}

void removeLeftovers(const std::wstring &target)
{
    const std::wstring folder = folderPrefix(target);
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW((folder + stem(target) + L"*.tmp").c_str(), FindExInfoBasic, &found,
                         FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const DWORD pid = writerOnThisComputer(found.cFileName, target);
        if (pid != 0 && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            writerIsGone(pid, found.ftCreationTime))
            DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}
