/*
 * Makes the faults with protected DACLs, attributes and helper processes, keeping paths in UTF-8
 * and widening them just before each system call. Work for a second process is done by starting
 * this same program with --child; runAsChild then holds a file open, saves without end or ends at
 * once. Parent and child meet through a named event carrying the parent's process number, and the
 * parent waits on the child's handle as well, so that a child ending early wakes it too. A single
 * save() runs in the test process itself, which changes its working folder for the length of the
 * call.
 */
#include "SaveFolder.h"

#include "EInOutError.h"
#include "Narrow.h"
#include "TextFile.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <windows.h>

#include <sddl.h>

// The Windows side of the fixture. The tests run as an ordinary user (under
// Wine: an unprivileged Linux user), so every refusal here is the system's.

namespace {

std::wstring wide(const std::string &utf8)
{
    // UTF-16 never needs more units than UTF-8 has bytes: a euro sign is three bytes but one unit.
    // The text is then cut to the length returned, which is 0 on failure.
    std::wstring text(utf8.size(), L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                           text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

std::vector<BYTE> currentUser()
{
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    DWORD size = 0;
    // This call has no buffer and is expected to fail; it only sets size for the second one.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    const PSID user = reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid;
    // Sid points into buffer, which dies on return, so the SID's own bytes are copied out.
    return std::vector<BYTE>(static_cast<BYTE *>(user),
                             static_cast<BYTE *>(user) + GetLengthSid(user));
}

// Gives path a protected DACL with one entry: the current user, with access.
bool allowOwnerOnly(const std::wstring &path, DWORD access)
{
    std::vector<BYTE> user = currentUser();
    // SidStart in ACCESS_ALLOWED_ACE already counts the SID's first four bytes, so this is four
    // more than needed: a 28-byte SID gives 8 + 12 + 28 = 48.
    std::vector<BYTE> aclBuffer(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + user.size());
    ACL *acl = reinterpret_cast<ACL *>(aclBuffer.data());
    SECURITY_DESCRIPTOR descriptor;
    // The steps stop at the first failure, and only the last one touches the file. A DACL refuses
    // whatever it does not allow, so the single entry shuts out other accounts; the protected flag
    // keeps the folder's inheritable entries from joining it.
    return InitializeAcl(acl, static_cast<DWORD>(aclBuffer.size()), ACL_REVISION) &&
           AddAccessAllowedAce(acl, ACL_REVISION, access, user.data()) &&
           InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
           SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE) &&
           SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED) &&
           SetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, &descriptor);
}

std::vector<BYTE> securityOf(const std::wstring &path, SECURITY_INFORMATION what)
{
    // The first call only learns the size. needed stays 0 when nothing can be read, and callers
    // take the empty result as a failure.
    DWORD needed = 0;
    GetFileSecurityW(path.c_str(), what, nullptr, 0, &needed);
    std::vector<BYTE> security(needed);
    if (needed == 0 || !GetFileSecurityW(path.c_str(), what, security.data(), needed, &needed))
        return {};
    return security;
}

void removeTree(const std::wstring &path)
{
    // refuseNewFiles may have cut the folder's rights down but left WRITE_DAC, so full access can
    // be restored before listing and deleting.
    allowOwnerOnly(path, FILE_ALL_ACCESS);
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring child = path + L"\\" + name;
            // DeleteFileW refuses a read-only file, so the attribute goes first. found keeps the
            // attributes from before, and its directory bit still decides below.
            SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(search, &found));
        // An open search holds a handle on the folder, so it is closed before the folder is
        // removed.
        FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
}

std::wstring thisProgram()
{
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    return path;
}

// Starts this program again as a child with the given arguments.
PROCESS_INFORMATION startChild(const std::vector<std::wstring> &arguments,
                               const std::wstring &workingFolder = {})
{
    // With no application name given, CreateProcessW takes the program from the command line, and
    // the quotes hold a path with spaces together. The child of holdOpen receives six arguments:
    // program, --child, hold, path, mode and event name.
    std::wstring commandLine = L"\"" + thisProgram() + L"\" --child";
    for (const std::wstring &argument : arguments)
        commandLine += L" \"" + argument + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets a buffer that can be changed. A
    // failed start returns all zeros, which callers recognise by the null hProcess.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup,
                        &process))
        return {};
    // The process handle stays open and passes to the caller, who must close it.
    CloseHandle(process.hThread);
    return process;
}

// Owns the handle of a child that holds a file open. The child sleeps without end, so destroying
// this object is what releases the file.
class HoldingProcess : public OtherProgram
{
public:
    HoldingProcess(HANDLE process, DWORD id) : m_process(process), m_id(id) {}
    ~HoldingProcess() override
    {
        TerminateProcess(m_process, 0);
        // TerminateProcess returns before the process is gone; after this wait the child's handle
        // on the file is closed.
        WaitForSingleObject(m_process, INFINITE);
        CloseHandle(m_process);
    }
    unsigned long id() const override { return m_id; }

private:
    HANDLE m_process;
    DWORD m_id;
};

int holdInChild(const std::wstring &path, const std::wstring &how, const std::wstring &ready)
{
    const bool writing = how == L"writing";
    // This mask binds later opens: 0 refuses them all, and without FILE_SHARE_DELETE the file can
    // be neither renamed nor deleted while it is held.
    const DWORD sharing = how == L"exclusively" ? 0
                          : writing ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                                    : FILE_SHARE_READ | FILE_SHARE_WRITE;
    const HANDLE file = CreateFileW(path.c_str(), writing ? GENERIC_WRITE : GENERIC_READ, sharing,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 2;
    const HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, ready.c_str());
    // Signalled only once the file is open, so the parent cannot go on before the fault is real.
    // The file handle is left open on purpose: it lasts until the parent ends this process.
    if (!event || !SetEvent(event))
        return 3;
    Sleep(INFINITE);
    return 0;
}

std::string readWhole(const std::wstring &path)
{
    // Sharing both ways lets this open succeed beside either sharing mode of holdOpen; a file held
    // exclusively gives the marker text.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<unreadable>";
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

int saveInChild(const std::wstring &firstPath, const std::wstring &secondPath,
                const std::wstring &saved)
{
    // Both maps are in memory before the loop starts, so from then on this process touches the
    // folder only by saving.
    const std::string first = readWhole(firstPath);
    const std::string second = readWhole(secondPath);
    const HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, saved.c_str());
    try {
        writeTextFile("Map.btl", first);
        // Set after the first complete save, which tells the parent that Map.btl is in place.
        SetEvent(event);
        for (;;) {
            writeTextFile("Map.btl", second);
            writeTextFile("Map.btl", first);
        }
    } catch (const EInOutError &error) {
        // An error code of 5 ends the process with 1005, the number that kill() reports.
        return 1000 + error.ErrorCode;
    }
}

// Whether the process with this id has a temporary file in folder: the one
// of a save under way (the name carries its writer's process number).
bool holdsATemporaryFile(const SaveFolder &folder, unsigned long id)
{
    // The dots keep a number from matching part of a longer one: for id 312, ".312." is not found
    // in .Map.btl.3124.tmp.
    const std::string writer = "." + std::to_string(id) + ".";
    for (const std::string &name : folder.entries()) {
        if (name.rfind(".Map.btl.", 0) == 0 && name.find(writer) != std::string::npos &&
            name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)
            return true;
    }
    return false;
}

// Keeps the folders of one process apart: the third one made by process 4120 is save-4120-3.
int nextFolderNumber = 0;

} // namespace

SaveFolder::SaveFolder()
{
    std::wstring name = L"save-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(++nextFolderNumber);
    CreateDirectoryW(name.c_str(), nullptr);
    // The full path is kept because save() changes the working folder, after which a relative name
    // would lead elsewhere.
    std::wstring full(MAX_PATH, L'\0');
    full.resize(GetFullPathNameW(name.c_str(), MAX_PATH, full.data(), nullptr));
    m_path = narrow(full);
}

// Neither creates nor removes the folder; SavingProcess uses this for its folder of maps.
SaveFolder::SaveFolder(const std::string &existingPath) : m_path(existingPath), m_owned(false) {}

SaveFolder::~SaveFolder()
{
    if (m_owned)
        removeTree(wide(m_path));
}

std::string SaveFolder::save(const std::string &name, const std::string &bytes) const
{
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    if (!SetCurrentDirectoryW(wide(m_path).c_str()))
        return "<cannot enter the folder>";
    std::string result;
    try {
        writeTextFile(name, bytes);
    } catch (const EInOutError &error) {
        result = error.what();
    }
    // The working folder belongs to the whole process, so it is put back after success and after
    // an EInOutError alike. Left in place, it would also keep removeTree from deleting the folder.
    SetCurrentDirectoryW(previous);
    return result;
}

bool SaveFolder::write(const std::string &name, const std::string &bytes) const
{
    // Sharing 0 makes this fail while another handle has the file open for access. CREATE_ALWAYS
    // is refused on a hidden or read-only file, so content must be written before restrictToOwner
    // or makeReadOnly.
    const HANDLE file = CreateFileW(wide(m_path + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    return CloseHandle(file) && ok;
}

std::string SaveFolder::read(const std::string &name) const
{
    return readWhole(wide(m_path + "\\" + name));
}

std::vector<std::string> SaveFolder::entries(const std::string &subfolder) const
{
    std::vector<std::string> names;
    const std::string folder = subfolder.empty() ? m_path : m_path + "\\" + subfolder;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(wide(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(narrow(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // The file system's order may ignore case, while std::string compares bytes; sorting gives
    // tests one fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

bool SaveFolder::remove(const std::string &name) const
{
    return DeleteFileW(wide(m_path + "\\" + name).c_str());
}

bool SaveFolder::rename(const std::string &name, const std::string &newName) const
{
    // MoveFileW fails when newName already exists, whereas the POSIX rename replaces it.
    return MoveFileW(wide(m_path + "\\" + name).c_str(), wide(m_path + "\\" + newName).c_str());
}

bool SaveFolder::makeFolder(const std::string &name) const
{
    return CreateDirectoryW(wide(m_path + "\\" + name).c_str(), nullptr);
}

bool SaveFolder::hardLink(const std::string &name, const std::string &otherName) const
{
    // The new name comes first here and the existing file second, the reverse of this method's
    // parameters.
    return CreateHardLinkW(wide(m_path + "\\" + otherName).c_str(),
                           wide(m_path + "\\" + name).c_str(), nullptr);
}

bool SaveFolder::makeReadOnly(const std::string &name) const
{
    // This sets the attributes as a whole, so a hidden mark from restrictToOwner is lost.
    return SetFileAttributesW(wide(m_path + "\\" + name).c_str(), FILE_ATTRIBUTE_READONLY);
}

bool SaveFolder::canOpenForWriting(const std::string &name) const
{
    // A real open brings in the read-only attribute, the DACL and other programs' share modes
    // together. OPEN_EXISTING leaves the content as it is.
    const HANDLE file = CreateFileW(wide(m_path + "\\" + name).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

bool SaveFolder::denyWriting(const std::string &name) const
{
    // WRITE_DAC lets the DACL be replaced later. The entry leaves out DELETE, so deleting the file
    // rests on the folder's right over its children, which removeTree restores.
    return allowOwnerOnly(wide(m_path + "\\" + name), FILE_GENERIC_READ | WRITE_DAC);
}

bool SaveFolder::restrictToOwner(const std::string &name) const
{
    const std::wstring path = wide(m_path + "\\" + name);
    return allowOwnerOnly(path, FILE_ALL_ACCESS) &&
           SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
}

bool SaveFolder::fill(const std::string &name, long room) const
{
    const HANDLE file = CreateFileW(wide(m_path + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const std::string block(4096, 'x');
    DWORD written = 0;
    LONGLONG size = 0;
    while (WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) &&
           written == block.size())
        size += written;
    // Adds the part of the last block that still went in; a failed call leaves written at 0.
    size += written;
    const bool full = GetLastError() == ERROR_DISK_FULL || written < block.size();
    LARGE_INTEGER end;
    // With size 40960 and room 8192 the end moves to 32768; a room above size gives 0, not a
    // negative position.
    end.QuadPart = std::max<LONGLONG>(size - room, 0);
    const bool shrunk = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    return CloseHandle(file) && full && shrunk;
}

bool SaveFolder::refuseNewFiles() const
{
    const std::wstring folder = wide(m_path);
    // Listing and entering stay allowed, while adding files does not. WRITE_DAC is kept so that
    // removeTree can open the folder up again.
    if (!allowOwnerOnly(folder, FILE_GENERIC_READ | FILE_GENERIC_EXECUTE | WRITE_DAC))
        return false;
    // Made real only if the system now really refuses: an account that
    // passes every permission check would prove nothing here.
    const std::wstring probe = folder + L"\\probe";
    // If the folder takes the probe after all, closing the handle deletes it. Only an
    // access-denied error counts as the refusal wanted.
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_ACCESS_DENIED;
    CloseHandle(file);
    return false;
}

std::string SaveFolder::identity(const std::string &name) const
{
    const std::wstring path = wide(m_path + "\\" + name);
    // Owner, group and DACL become one SDDL text, so two identities can be compared as strings.
    // The audit list is left out, since reading it needs a special privilege.
    std::vector<BYTE> security = securityOf(
        path, OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION);
    LPWSTR text = nullptr;
    if (security.empty() ||
        !ConvertSecurityDescriptorToStringSecurityDescriptorW(
            security.data(), SDDL_REVISION_1,
            OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
            &text, nullptr))
        return "<no security>";
    std::string identity = narrow(text);
    // The conversion allocated text, so it is released with LocalFree, after narrow has copied it.
    LocalFree(text);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return identity + " attributes " + std::to_string(attributes);
}

std::unique_ptr<OtherProgram> holdOpen(const SaveFolder &folder, const std::string &name,
                                       Holding how)
{
    const std::wstring ready = L"tst_textfile_held_" + std::to_wstring(GetCurrentProcessId());
    // The event must exist before the child starts: the child opens it by name and ends with 3 if
    // it is not there.
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, ready.c_str());
    const PROCESS_INFORMATION child = startChild({L"hold", wide(folder.path() + "\\" + name),
                                                  how == Holding::Exclusively ? L"exclusively"
                                                  : how == Holding::WritingSharingAll ? L"writing"
                                                                                      : L"sharing",
                                                  ready});
    if (!child.hProcess) {
        CloseHandle(event);
        return nullptr;
    }
    const HANDLE waitFor[] = {event, child.hProcess};
    // The event means that the file is held, the process handle that the child ended first; after
    // 30 seconds the wait is given up.
    const DWORD woke = WaitForMultipleObjects(2, waitFor, FALSE, 30000);
    CloseHandle(event);
    // The holder takes over the child before the outcome is judged, so whenever null is returned
    // its destructor ends the child and closes the handle.
    auto holder = std::make_unique<HoldingProcess>(child.hProcess, child.dwProcessId);
    return woke == WAIT_OBJECT_0 ? std::move(holder) : nullptr;
}

SavingProcess::SavingProcess(const SaveFolder &folder, const std::string &first,
                             const std::string &second)
{
    // The two maps travel through files beside the folder, not in it.
    const SaveFolder beside(folder.path() + "-maps");
    // The constructor above only borrows the path, so the folder is made here. If it exists
    // already, write() simply replaces the two files.
    CreateDirectoryW(wide(beside.path()).c_str(), nullptr);
    beside.write("first", first);
    beside.write("second", second);
    const std::wstring saved = L"tst_textfile_saved_" + std::to_wstring(GetCurrentProcessId());
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, saved.c_str());
    // The child's working folder is the one under test, where its relative Map.btl lands.
    const PROCESS_INFORMATION child = startChild(
        {L"save", wide(beside.path() + "\\first"), wide(beside.path() + "\\second"), saved},
        wide(folder.path()));
    // The deleter closes the handle with the last owner. While it is open, Windows cannot give the
    // number in m_id to another process.
    if (child.hProcess)
        m_process.reset(child.hProcess, CloseHandle);
    m_id = child.dwProcessId;
    // It is killed when it has saved once and is in the middle of another
    // save: decided by what it has done, never by a clock.
    const HANDLE waitFor[] = {event, child.hProcess};
    // The child's handle is in the wait so that a failed first save ends it, although it has no
    // time limit.
    if (child.hProcess)
        WaitForMultipleObjects(2, waitFor, FALSE, INFINITE);
    CloseHandle(event);
    // WAIT_TIMEOUT on a wait of zero length means that the child still runs. The loop ends when
    // its temporary file shows up or the child is gone.
    while (child.hProcess && WaitForSingleObject(child.hProcess, 0) == WAIT_TIMEOUT &&
           !holdsATemporaryFile(folder, m_id))
        Sleep(0);
}

SavingProcess::~SavingProcess()
{
    kill();
}

bool SavingProcess::kill()
{
    const HANDLE process = m_process.get();
    if (!process)
        return false;
    // Checked before terminating, so that an end of the child's own making is reported with its
    // exit code and answered with false.
    if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process, &code);
        m_howItEnded =
            "exit code " + std::to_string(code) + " (1000 + the error's code: a save failed)";
        return false;
    }
    TerminateProcess(process, 9);
    // Termination is not immediate; after this wait the child's handles are closed and the folder
    // no longer changes.
    WaitForSingleObject(process, INFINITE);
    return true;
}

unsigned long idOfAnEndedProcess()
{
    const PROCESS_INFORMATION child = startChild({L"exit"});
    if (!child.hProcess)
        return 0;
    // The child's exit mode returns at once. Once the handle is closed, too, Windows is free to
    // reuse the number later.
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hProcess);
    return child.dwProcessId;
}

unsigned long idOfThisProcess()
{
    return GetCurrentProcessId();
}

std::string thisComputer()
{
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    // size goes in as the room including the final zero and comes back as the length without it.
    GetComputerNameW(name, &size);
    return narrow(std::wstring(name, size));
}

bool onWindows()
{
    return true;
}

// Wine keeps no ACLs of its own: it shows one made from the Unix mode, with
// an entry for the local system always, and without the protection flag.
// So the test asks what matters on both: no one but the owner (and the
// system itself) is let in.
std::string leftoverAccess(const SaveFolder &folder, const std::string &name)
{
    const std::vector<BYTE> security =
        securityOf(wide(folder.path() + "\\" + name), DACL_SECURITY_INFORMATION);
    if (security.empty())
        return "<no security>";
    BOOL present = FALSE, defaulted = FALSE;
    ACL *dacl = nullptr;
    GetSecurityDescriptorDacl(const_cast<BYTE *>(security.data()), &present, &dacl, &defaulted);
    // A null DACL lets everyone in, while an empty one lets nobody in and passes the loop below
    // with an empty result.
    if (!present || !dacl)
        return "no DACL: everyone may open it";
    const std::vector<BYTE> user = currentUser();
    BYTE systemSid[SECURITY_MAX_SID_SIZE];
    DWORD systemSize = sizeof systemSid;
    CreateWellKnownSid(WinLocalSystemSid, nullptr, systemSid, &systemSize);
    std::string others;
    for (DWORD index = 0; index < dacl->AceCount; ++index) {
        void *ace = nullptr;
        GetAce(dacl, index, &ace);
        const auto *entry = static_cast<ACCESS_ALLOWED_ACE *>(ace);
        // The SID lies at the end of the entry and begins at SidStart, so that field's address is
        // the SID's address.
        auto *sid = const_cast<DWORD *>(&entry->SidStart);
        // Only allowing entries for other accounts are gathered, whatever rights they grant. One
        // for Everyone gives "also open to S-1-1-0".
        if (entry->Header.AceType != ACCESS_ALLOWED_ACE_TYPE ||
            EqualSid(sid, const_cast<BYTE *>(user.data())) || EqualSid(sid, systemSid))
            continue;
        LPWSTR text = nullptr;
        ConvertSidToStringSidW(sid, &text);
        others += (others.empty() ? "" : ", ") + narrow(text ? text : L"?");
        LocalFree(text);
    }
    return others.empty() ? "" : "also open to " + others;
}

bool leftoverDaclIsProtected(const SaveFolder &folder, const std::string &name)
{
    const std::vector<BYTE> security =
        securityOf(wide(folder.path() + "\\" + name), DACL_SECURITY_INFORMATION);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    return !security.empty() &&
           GetSecurityDescriptorControl(const_cast<BYTE *>(security.data()), &control, &revision) &&
           (control & SE_DACL_PROTECTED) != 0;
}

bool systemShowsDaclProtection(const SaveFolder &folder)
{
    const std::string probe = "dacl-probe";
    // Protects a file of its own and reads the flag back, so the answer rests on what the system
    // does. It is also false when the probe cannot be written.
    const bool shows = folder.write(probe, "") &&
                       allowOwnerOnly(wide(folder.path() + "\\" + probe), FILE_ALL_ACCESS) &&
                       leftoverDaclIsProtected(folder, probe);
    folder.remove(probe);
    return shows;
}

int runAsChild(int argc, char **argv)
{
    if (argc < 3 || std::string(argv[1]) != "--child")
        return -1;
    int count = 0;
    // The wide command line is parsed again because argv is in the ANSI code page, where some
    // characters of a path could be lost.
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::wstring mode = arguments[2];
    if (mode == L"exit")
        return 0;
    // Six counts the program, --child, the mode and three values from startChild. An unknown mode
    // or another count ends with 4.
    if (mode == L"hold" && count == 6)
        return holdInChild(arguments[3], arguments[4], arguments[5]);
    if (mode == L"save" && count == 6)
        return saveInChild(arguments[3], arguments[4], arguments[5]);
    return 4;
}
