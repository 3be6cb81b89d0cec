#include "TextFile.h"

#include "EInOutError.h"
#include "FileDescriptor.h"
#include "SaveLeftovers.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

// QSaveFile makes the same temporary-file-then-rename dance, but it reports
// only its own error enum, and the user has to be told which system error
// stopped the save; so this is the small POSIX version of it.
//
// Two ways to save:
// - Replace: write a new file beside the map, make it durable, rename it over
//   the map, make the rename durable. A save cut off anywhere leaves the old
//   map or the new one, never a part of either.
// - In place: write into the existing file, as any simple program would. Used
//   only where a new file would not be the same file to its users: the folder
//   takes no new file, the map is a device or FIFO, it has other names (hard
//   links), or a new file cannot be given its owner and group.

namespace {

[[noreturn]] void fail(int errorCode)
{
    throw EInOutError(errorCode);
}

std::string directoryPrefix(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows symlinks as open() would, so that their target is replaced rather
// than the link itself. A dangling link leads to the file it names.
std::string resolveSymlinks(std::string path)
{
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        if (hops == 40)
            fail(ELOOP);
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0)
            fail(errno);
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : directoryPrefix(path) + target;
    }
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

void writeAll(int fd, std::string_view bytes)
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
            fail(errno);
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

void writeInPlace(const std::string &target, const struct stat &existing, std::string_view bytes)
{
    const bool regular = S_ISREG(existing.st_mode);
    // Opening a FIFO without a reader would wait for one; without blocking
    // it fails at once (ENXIO). A socket cannot be opened and fails too.
    const int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | (regular ? 0 : O_NONBLOCK);
    FileDescriptor file(open(target.c_str(), flags));
    if (!file.isOpen())
        fail(errno);
    if (regular) {
        // Reserving the room first means a full disk fails the save before a
        // byte of the old map is overwritten.
        int reserved;
        do
            reserved = fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size()));
        while (reserved != 0 && errno == EINTR);
        if (reserved != 0 && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
            fail(errno);
    }
    {
        SigpipeHeld noSigpipe;
        writeAll(file.get(), bytes);
    }
    if (regular && ftruncate(file.get(), off_t(bytes.size())) != 0)
        fail(errno);
    syncData(file.get(), regular);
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

// The new map beside the old one. Unnamed (O_TMPFILE) while it is written,
// so that a killed save leaves nothing; it gets a name only just before the
// rename. Where the filesystem has no unnamed files, it is named throughout.
class Replacement
{
public:
    Replacement(const std::string &folder, const std::string &target)
        : m_folder(folder), m_target(target)
    {}
    ~Replacement()
    {
        m_file.reset(-1);
        if (!m_path.empty())
            unlink(m_path.c_str());
    }
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    // Returns 0, or the error with which the folder refused a new file.
    int create()
    {
        // An unnamed file is linked in through /proc; without it, no use.
        if (access("/proc/self/fd", X_OK) == 0)
            m_file.reset(open(m_folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (m_file.isOpen())
            return 0;
        // Its errors are no guide (a deleted folder gives EPERM), so a named
        // file is tried whatever the reason, and its error is the one told.
        for (int number = 0;; ++number) {
            const std::string path = temporaryName(m_target, number);
            m_file.reset(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (m_file.isOpen()) {
                m_path = path;
                return 0;
            }
            if (folderTakesNoNewFile(errno))
                return errno;
            if (errno != EEXIST || number == 100)
                fail(errno);
        }
    }

    // Returns false when the new file cannot have the old one's owner and
    // group: the map would change hands.
    bool takeOwnerAndMode(const struct stat &existing)
    {
        struct stat created;
        if (fstat(m_file.get(), &created) != 0)
            fail(errno);
        if ((created.st_uid != existing.st_uid || created.st_gid != existing.st_gid) &&
            fchown(m_file.get(), existing.st_uid, existing.st_gid) != 0)
            return false;
        if (fchmod(m_file.get(), existing.st_mode & 07777) != 0)
            fail(errno);
        return true;
    }

    void write(std::string_view bytes) { writeAll(m_file.get(), bytes); }

    // Only data that has reached the disk may replace the old file, and the
    // folder is synced too, or a power cut could bring the old map back.
    void commit(int folder)
    {
        syncData(m_file.get(), true);
        if (m_path.empty())
            linkUnnamedFile();
        m_file.close();
        if (rename(m_path.c_str(), m_target.c_str()) != 0)
            fail(errno);
        m_path.clear();
        if (folder >= 0 && fsync(folder) != 0 && errno != EINVAL)
            fail(errno);
    }

private:
    void linkUnnamedFile()
    {
        const std::string self = "/proc/self/fd/" + std::to_string(m_file.get());
        for (int number = 0;; ++number) {
            const std::string path = temporaryName(m_target, number);
            if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                m_path = path;
                return;
            }
            if (errno != EEXIST || number == 100)
                fail(errno);
        }
    }

    std::string m_folder;
    std::string m_target;
    std::string m_path;
    FileDescriptor m_file;
};

} // namespace

void writeTextFile(const std::string &fileName, std::string_view bytes)
{
    const std::string target = resolveSymlinks(fileName);
    const std::string folder = directoryPrefix(target).empty() ? "." : directoryPrefix(target);

    struct stat existing;
    const bool replacing = stat(target.c_str(), &existing) == 0;
    // The rename would happily replace a write-protected file; refuse as
    // writing into it would have been refused.
    if (replacing && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        fail(errno);
    if (replacing && replacingWouldChangeTheFile(existing))
        return writeInPlace(target, existing, bytes);

    // Opened first, so that a missing descriptor fails the save before the
    // map is touched. A folder the user may not read cannot be synced.
    FileDescriptor folderHandle(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderHandle.isOpen() && errno != EACCES)
        fail(errno);
    removeLeftovers(folder, target);

    Replacement file(folder, target);
    if (const int refused = file.create()) {
        if (!replacing)
            fail(refused);
        return writeInPlace(target, existing, bytes);
    }
    if (replacing && !file.takeOwnerAndMode(existing))
        return writeInPlace(target, existing, bytes);
    file.write(bytes);
    file.commit(folderHandle.get());
}
