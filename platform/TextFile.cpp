#include "TextFile.h"

#include "EInOutError.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// QSaveFile makes the same temporary-file-then-rename dance, but it reports
// only its own error enum, and the user has to be told which system error
// stopped the save; so this is the small POSIX version of it.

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

// A temporary file beside the target, removed again unless committed.
class TemporaryFile
{
public:
    explicit TemporaryFile(const std::string &target)
    {
        const std::string stem =
            directoryPrefix(target) + "." + target.substr(directoryPrefix(target).size());
        for (int attempt = 0;; ++attempt) {
            m_path = stem + "." + std::to_string(getpid()) + "." + std::to_string(attempt) + ".tmp";
            m_fd = open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd >= 0)
                return;
            if (errno != EEXIST || attempt == 100)
                fail(errno);
        }
    }
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_committed)
            unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    void setMode(mode_t mode)
    {
        if (fchmod(m_fd, mode) != 0)
            fail(errno);
    }

    void write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                fail(errno);
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    // Only data that has reached the disk may replace the old file.
    void commitOver(const std::string &target)
    {
        if (fsync(m_fd) != 0)
            fail(errno);
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            fail(errno);
        if (rename(m_path.c_str(), target.c_str()) != 0)
            fail(errno);
        m_committed = true;
    }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_committed = false;
};

} // namespace

void writeTextFile(const std::string &fileName, std::string_view bytes)
{
    const std::string target = resolveSymlinks(fileName);

    struct stat existing;
    const bool replacing = stat(target.c_str(), &existing) == 0;
    // The rename would happily replace a write-protected file; refuse as
    // writing into it would have been refused.
    if (replacing && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        fail(errno);

    TemporaryFile file(target);
    if (replacing)
        file.setMode(existing.st_mode & 07777);
    file.write(bytes);
    file.commitOver(target);
}
