#include "TextFile.h"

#include "EInOutError.h"
#include "FileHandle.h"
#include "FileSecurity.h"
#include "SaveLeftovers.h"
#include "SaveNames.h"
#include "WidePath.h"

#include <algorithm>

#include <windows.h>

// Two ways to save, as on POSIX systems:
// - Replace: write a new file beside the map that its owner alone may open,
//   flush it, give it the old map's attributes and ACL, and move it over the
//   map with one MoveFileExW. A save cut off anywhere leaves the old map or
//   the new one. ReplaceFileW is no use: it moves the old map away before
//   moving the new one in, so a kill between the two leaves no map at all.
// - In place: write into the existing file. Used only where a new file would
//   not be the same file to its users: the folder takes no new file, the map
//   has other names (hard links) or is a link, or the new file cannot be given
//   the old one's owner and ACL.

namespace {

[[noreturn]] void fail(DWORD errorCode)
{
    throw EInOutError(static_cast<int>(errorCode));
}

[[noreturn]] void failWithLastError()
{
    fail(GetLastError());
}

// WriteFile can report success having written only part of the bytes (on a
// disk that fills up part-way), so the count is checked every time.
void writeAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr))
            failWithLastError();
        // Success with nothing written: there was no room left.
        if (written == 0)
            fail(ERROR_DISK_FULL);
        bytes.remove_prefix(written);
    }
}

void flush(HANDLE file)
{
    if (!FlushFileBuffers(file))
        failWithLastError();
}

// Windows refuses to replace a read-only file, but not every system that runs
// this program does (Wine moves a new file over it), so the save refuses it
// itself, as writing into it would be refused.
void refuseReadOnly(const std::wstring &target)
{
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        fail(ERROR_ACCESS_DENIED);
}

// The map opened as the save writes it: others may read it meanwhile, but not
// write it. Its failure is the one the user reads: a map held open by another
// program gives 32, which the later move would only report as 5. False when
// there is no map yet.
bool openExisting(const std::wstring &target, FileHandle &map)
{
    map.reset(CreateFileW(target.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (map.isOpen())
        return true;
    if (GetLastError() == ERROR_FILE_NOT_FOUND)
        return false;
    failWithLastError();
}

bool replacingWouldChangeTheFile(const BY_HANDLE_FILE_INFORMATION &existing, HANDLE map)
{
    return GetFileType(map) != FILE_TYPE_DISK || existing.nNumberOfLinks > 1 ||
           (existing.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

void writeInPlace(FileHandle &map, std::string_view bytes)
{
    // Reserving the room first means a full disk fails the save before a
    // byte of the old map is overwritten. A smaller allocation would cut the
    // file, so only growth is reserved.
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(map.get(), &size))
        failWithLastError();
    if (static_cast<ULONGLONG>(size.QuadPart) < bytes.size()) {
        FILE_ALLOCATION_INFO room{};
        room.AllocationSize.QuadPart = static_cast<LONGLONG>(bytes.size());
        if (!SetFileInformationByHandle(map.get(), FileAllocationInfo, &room, sizeof room) &&
            GetLastError() == ERROR_DISK_FULL)
            fail(ERROR_DISK_FULL);
    }
    const LARGE_INTEGER start{};
    if (!SetFilePointerEx(map.get(), start, nullptr, FILE_BEGIN))
        failWithLastError();
    writeAll(map.get(), bytes);
    if (!SetEndOfFile(map.get()))
        failWithLastError();
    flush(map.get());
    map.close();
}

bool folderTakesNoNewFile(DWORD error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
}

// The new map beside the old one, removed again unless it became the map.
class Replacement
{
public:
    explicit Replacement(const std::wstring &target) : m_target(target) {}
    ~Replacement() { discard(); }
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    // Returns 0, or the error with which the folder refused a new file.
    DWORD create()
    {
        OwnerOnlySecurity ownerOnly;
        return createUnique(m_file, m_path, GENERIC_WRITE | READ_CONTROL | WRITE_DAC | WRITE_OWNER,
                            ownerOnly.attributes(), FILE_ATTRIBUTE_NORMAL);
    }

    bool hasOwnerOf(const Security &existing)
    {
        return sameOwner(securityOf(m_file.get()), existing);
    }

    // Only data that has reached the disk may replace the old map.
    void write(std::string_view bytes)
    {
        writeAll(m_file.get(), bytes);
        flush(m_file.get());
    }

    // The old map's attributes and ACL, as late as possible, just before the
    // move: until then the new map is its owner's alone, so a save killed on
    // the way leaves a file no one else may read, or, in the moment between
    // these and the move, the whole new map open to the map's own readers.
    bool takeIdentity(DWORD attributes, const Security &security)
    {
        FILE_BASIC_INFO basic{};
        basic.FileAttributes =
            attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        if (basic.FileAttributes != 0 &&
            !SetFileInformationByHandle(m_file.get(), FileBasicInfo, &basic, sizeof basic))
            return false;
        return takeSecurity(m_file.get(), security);
    }

    // A file made beside it with no security of its own shows what the
    // folder gives new files; the new map gets the same, as the first save
    // would have given it had it written the map directly.
    void takeFolderDefaults()
    {
        FileHandle model;
        std::wstring modelPath;
        if (const DWORD refused = createUnique(model, modelPath, READ_CONTROL | DELETE, nullptr,
                                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE))
            fail(refused);
        const Security security = securityOf(model.get());
        if (security.empty() || !takeSecurity(m_file.get(), security))
            failWithLastError();
    }

    void commit()
    {
        m_file.close();
        if (!MoveFileExW(m_path.c_str(), m_target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            fail(causeOfFailedMove(GetLastError()));
        m_path.clear();
    }

    void discard()
    {
        m_file.reset();
        if (!m_path.empty())
            DeleteFileW(m_path.c_str());
        m_path.clear();
    }

private:
    // A new file with the first free temporary name. Returns 0, or the error
    // with which the folder refused it.
    DWORD createUnique(FileHandle &file, std::wstring &path, DWORD access,
                       SECURITY_ATTRIBUTES *security, DWORD flags) const
    {
        DWORD error = ERROR_SUCCESS;
        const NameTry outcome = tryTemporaryNames([&](int number) {
            path = temporaryName(m_target, number);
            file.reset(CreateFileW(path.c_str(), access, FILE_SHARE_READ, security, CREATE_NEW,
                                   flags, nullptr));
            if (file.isOpen())
                return NameTry::Made;
            error = GetLastError();
            return error == ERROR_FILE_EXISTS ? NameTry::Taken : NameTry::Refused;
        });
        if (outcome == NameTry::Made)
            return 0;
        if (folderTakesNoNewFile(error))
            return error;
        fail(error);
    }

    // A map that another program took between the checks and the move fails
    // the move with 5; opening it as the move does names the real cause (32).
    DWORD causeOfFailedMove(DWORD moveError) const
    {
        FileHandle map(CreateFileW(m_target.c_str(), DELETE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        const DWORD openError = map.isOpen() ? ERROR_SUCCESS : GetLastError();
        return openError == ERROR_SHARING_VIOLATION ? openError : moveError;
    }

    std::wstring m_target;
    std::wstring m_path;
    FileHandle m_file;
};

} // namespace

void writeTextFile(const std::string &fileName, std::string_view bytes)
{
    const std::wstring target = widePath(fileName);
    refuseReadOnly(target);
    FileHandle map;
    const bool replacing = openExisting(target, map);
    BY_HANDLE_FILE_INFORMATION existing{};
    if (replacing && !GetFileInformationByHandle(map.get(), &existing))
        failWithLastError();
    if (replacing && replacingWouldChangeTheFile(existing, map.get()))
        return writeInPlace(map, bytes);
    // An ACL that cannot be read cannot be kept.
    const Security security = replacing ? securityOf(target) : Security();
    if (replacing && security.empty())
        return writeInPlace(map, bytes);

    removeLeftovers(target);
    Replacement file(target);
    if (const DWORD refused = file.create()) {
        if (!replacing)
            fail(refused);
        return writeInPlace(map, bytes);
    }
    if (replacing && !file.hasOwnerOf(security)) {
        file.discard();
        return writeInPlace(map, bytes);
    }
    file.write(bytes);
    if (!replacing)
        file.takeFolderDefaults();
    else if (!file.takeIdentity(existing.dwFileAttributes, security)) {
        file.discard();
        return writeInPlace(map, bytes);
    }
    // The move needs the map free of the handle that kept others from writing.
    map.reset();
    file.commit();
}
