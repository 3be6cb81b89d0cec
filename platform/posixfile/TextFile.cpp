#include "TextFile.h"

#include "EInOutError.h"
#include "FileAccess.h"
#include "FileDescriptor.h"
#include "SaveLeftovers.h"
#include "SaveNames.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// QSaveFile makes the same temporary-file-then-rename dance, but it reports
// only its own error enum, and the user has to be told which system error
// stopped the save; so this is the small POSIX version of it.
//
// Two ways to save:
// - Replace: write a new file beside the map, give it the map's access, make
//   it durable, rename it over the map, make the rename durable. A save cut
//   off before the rename leaves the old map, after it the new one, never a
//   part of either.
// - In place: write into the existing file, as any simple program would. Used
//   only where a new file would not be the same file to its users: the folder
//   takes no new file, the map is a device or FIFO, it has other names (hard
//   links), or a new file cannot be given its owner, attributes or mode.
//
// The map is always opened by the kernel, following links itself, so that
// its checks hold: write permission, and in sticky folders (/tmp) the rules of
// fs.protected_symlinks, protected_regular and protected_fifos. What the
// shell would refuse, the save refuses.

namespace {

[[noreturn]] void fail(int errorCode)
{
    throw EInOutError(errorCode);
}

// Writing into a FIFO whose reader has gone raises SIGPIPE, which would end
// the program; held back, the write fails with EPIPE instead.
class SigpipeHeld
{
public:
    SigpipeHeld()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
    }
    ~SigpipeHeld()
    {
        const timespec now{};
        if (!m_wasPending)
            while (sigtimedwait(&m_pipe, nullptr, &now) > 0) {
            }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    SigpipeHeld(const SigpipeHeld &) = delete;
    SigpipeHeld &operator=(const SigpipeHeld &) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_previous;
    bool m_wasPending = false;
};

// The window waits while a save runs; a device or FIFO that takes nothing
// for this long fails the save instead of freezing the editor.
constexpr int StallMilliseconds = 1000;

// Not every filesystem driver says ENOSPC when the disk is full: fusefat
// 0.1 says EPERM, 0.3 says EIO. The filesystem's own free-space figure
// decides: with less room left than the write still needs, the disk is full,
// whatever the driver said; with room enough, its error is the honest one.
int writeError(int fd, bool regular, std::size_t unwritten)
{
    const int error = errno;
    struct statvfs space;
    if (regular && error != ENOSPC && fstatvfs(fd, &space) == 0 &&
        space.f_bavail * space.f_frsize < unwritten)
        return ENOSPC;
    return error;
}

void writeAll(int fd, std::string_view bytes, bool regular)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            fail(writeError(fd, regular, bytes.size()));
        pollfd ready{fd, POLLOUT, 0};
        const int polled = poll(&ready, 1, StallMilliseconds);
        if (polled == 0)
            fail(EAGAIN);
        if (polled < 0 && errno != EINTR)
            fail(errno);
    }
}

// Devices and FIFOs cannot be fsynced; that is no failure of the save.
void syncData(int fd, bool regular)
{
    if (fsync(fd) != 0 && !(errno == EINVAL && !regular))
        fail(errno);
}

// Reserving the room first means a full disk fails the save before a byte of
// the old map is overwritten.
void reserveRoom(int fd, std::size_t size)
{
    int reserved;
    do
        reserved = fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size));
    while (reserved != 0 && errno == EINTR);
    if (reserved != 0 && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
        fail(errno);
}

// A reservation that failed half-way, or that a failed write never used,
// keeps its blocks past the file's end. Cutting the file to its own length
// frees them and changes no byte, so the disk has its room back.
void giveBackRoom(int fd)
{
    struct stat now;
    if (fstat(fd, &now) == 0)
        (void)!ftruncate(fd, now.st_size);
}

// The map was opened without blocking so that a FIFO with no reader fails at
// once; a FIFO keeps that, so that a stalled reader cannot freeze the window.
void writeInPlace(FileDescriptor &file, const struct stat &existing, std::string_view bytes)
{
    const int map = file.get();
    const bool regular = S_ISREG(existing.st_mode);
    try {
        if (regular) {
            if (fcntl(map, F_SETFL, fcntl(map, F_GETFL) & ~O_NONBLOCK) != 0)
                fail(errno);
            reserveRoom(map, bytes.size());
        }
        {
            SigpipeHeld noSigpipe;
            writeAll(map, bytes, regular);
        }
        // The old map may be longer: its tail must not stay behind the new one.
        if (regular && ftruncate(map, off_t(bytes.size())) != 0)
            fail(errno);
    } catch (const EInOutError &) {
        if (regular)
            giveBackRoom(map);
        throw;
    }
    syncData(map, regular);
    file.close();
}

// Why a save falls back to writing in place rather than replacing.
bool replacingWouldChangeTheFile(const struct stat &existing)
{
    return !S_ISREG(existing.st_mode) || existing.st_nlink > 1;
}

bool folderTakesNoNewFile(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// The folder that a map's replacement goes to, and the map's name in it. A
// folder the user may not read is opened only as a place (O_PATH), and then
// cannot be synced.
struct Place
{
    FileDescriptor folder;
    std::string name;
    bool syncable = true;

    bool open(const std::string &path)
    {
        const std::string prefix = folderPrefix(path);
        const std::string folderPath = prefix.empty() ? "." : prefix;
        name = path.substr(prefix.size());
        folder.reset(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder.isOpen() && errno == EACCES) {
            syncable = false;
            folder.reset(::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        }
        return folder.isOpen();
    }
};

// Finds where the file that the kernel opened sits. The path of a link's
// target is taken from the kernel (/proc), never worked out here, and the
// place is trusted only if the name in it still is that very file; otherwise
// the map is written in place.
bool locate(const std::string &fileName, bool isLink, int map, const struct stat &existing,
            Place &place)
{
    std::string path = fileName;
    if (isLink) {
        const std::string self = "/proc/self/fd/" + std::to_string(map);
        path.assign(4096, '\0');
        const ssize_t length = readlink(self.c_str(), path.data(), path.size());
        if (length <= 0 || std::size_t(length) == path.size())
            return false;
        path.resize(std::size_t(length));
    }
    if (!place.open(path))
        fail(errno);
    struct stat named;
    return fstatat(place.folder.get(), place.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           named.st_dev == existing.st_dev && named.st_ino == existing.st_ino;
}

// The new map beside the old one. Unnamed (O_TMPFILE) while it is written,
// so that a killed save leaves nothing; it gets a name only just before the
// rename. Where the filesystem has no unnamed files, it is named throughout.
// Either way only its owner may read it until it has the map's own access.
class Replacement
{
public:
    Replacement(int folder, const std::string &name) : m_folder(folder), m_name(name) {}
    ~Replacement()
    {
        m_file.reset(-1);
        if (!m_temporary.empty())
            unlinkat(m_folder, m_temporary.c_str(), 0);
    }
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    int get() const { return m_file.get(); }

    // Returns 0, or the error with which the folder refused a new file.
    int create()
    {
        // An unnamed file is linked in through /proc; without it, no use.
        if (access("/proc/self/fd", X_OK) == 0)
            m_file.reset(openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        if (m_file.isOpen())
            return 0;
        // Its errors are no guide (a deleted folder gives EPERM), so a named
        // file is tried whatever the reason, and its error is the one told.
        int error = 0;
        const NameTry outcome = tryTemporaryNames([&](int number) {
            const std::string name = temporaryName(m_name, number);
            m_file.reset(openat(m_folder, name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (m_file.isOpen()) {
                m_temporary = name;
                return NameTry::Made;
            }
            error = errno;
            return error == EEXIST ? NameTry::Taken : NameTry::Refused;
        });
        if (outcome == NameTry::Made)
            return 0;
        if (folderTakesNoNewFile(error))
            return error;
        fail(error);
    }

    void write(std::string_view bytes) { writeAll(m_file.get(), bytes, true); }

    // Only data that has reached the disk may replace the old file, and the
    // folder is synced too, or a power cut could bring the old map back.
    void commit(bool syncFolder)
    {
        syncData(m_file.get(), true);
        if (m_temporary.empty())
            linkUnnamedFile();
        m_file.close();
        if (renameat(m_folder, m_temporary.c_str(), m_folder, m_name.c_str()) != 0)
            fail(errno);
        m_temporary.clear();
        // The new map is in place now, but a failed flush of the folder means
        // that the disk may not keep it: the user is told, and the manual
        // page says that Map.btl may already hold the new map.
        if (syncFolder && fsync(m_folder) != 0 && errno != EINVAL)
            fail(errno);
    }

private:
    void linkUnnamedFile()
    {
        const std::string self = "/proc/self/fd/" + std::to_string(m_file.get());
        int error = 0;
        const NameTry outcome = tryTemporaryNames([&](int number) {
            const std::string name = temporaryName(m_name, number);
            if (linkat(AT_FDCWD, self.c_str(), m_folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                m_temporary = name;
                return NameTry::Made;
            }
            error = errno;
            return error == EEXIST ? NameTry::Taken : NameTry::Refused;
        });
        if (outcome != NameTry::Made)
            fail(error);
    }

    int m_folder;
    std::string m_name;
    std::string m_temporary;
    FileDescriptor m_file;
};

// The mode any program's new file gets. Reading the umask means setting it;
// for that moment it is the narrowest, so a file made meanwhile by another
// thread is never more open than it asked.
mode_t newFileMode()
{
    const mode_t mask = umask(077);
    umask(mask);
    return 0666 & ~mask;
}

void writeNewFile(const std::string &fileName, std::string_view bytes)
{
    Place place;
    if (!place.open(fileName))
        fail(errno);
    removeLeftovers(place.folder.get(), place.name);
    Replacement file(place.folder.get(), place.name);
    if (const int refused = file.create())
        fail(refused);
    file.write(bytes);
    // A filesystem without modes (FAT) has nothing to set.
    if (fchmod(file.get(), newFileMode()) != 0 && errno != ENOSYS && errno != EPERM &&
        errno != EOPNOTSUPP)
        fail(errno);
    file.commit(place.syncable);
}

// Returns false, having changed nothing, where the map must be written in
// place instead. The replacement is gone by then: on a nearly full disk its
// room is needed.
bool replaceWhole(const std::string &fileName, bool isLink, int map, const struct stat &existing,
                  std::string_view bytes)
{
    Place place;
    if (!locate(fileName, isLink, map, existing, place))
        return false;
    removeLeftovers(place.folder.get(), place.name);
    Replacement file(place.folder.get(), place.name);
    if (file.create() != 0)
        return false;
    file.write(bytes);
    if (!takeAccessOf(map, existing, file.get()))
        return false;
    file.commit(place.syncable);
    return true;
}

} // namespace

void writeTextFile(const std::string &fileName, std::string_view bytes)
{
    struct stat seen;
    if (lstat(fileName.c_str(), &seen) != 0) {
        if (errno != ENOENT)
            fail(errno);
        return writeNewFile(fileName, bytes);
    }
    // O_CREAT is what makes the kernel apply the sticky-folder rules to an
    // existing file; it creates only what a dangling link names, as the
    // shell's "echo > Map.btl" would. A FIFO with no reader fails at once
    // (ENXIO) instead of waiting for one; a socket cannot be opened at all.
    FileDescriptor map(
        open(fileName.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!map.isOpen())
        fail(errno);
    struct stat existing;
    if (fstat(map.get(), &existing) != 0)
        fail(errno);
    if (replacingWouldChangeTheFile(existing))
        return writeInPlace(map, existing, bytes);

    if (!replaceWhole(fileName, S_ISLNK(seen.st_mode), map.get(), existing, bytes))
        writeInPlace(map, existing, bytes);
}
