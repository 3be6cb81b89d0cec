/*
 * Builds a scratch folder, breaks it with modes, links and a filled disk, and saves into it from
 * forked children. The parent creates and inspects the files, while writeTextFile runs only in a
 * child that has entered the folder and given up root. A single save goes through inChild, which
 * brings the error back as text; SavingProcess forks a child of its own that saves until it fails
 * or is killed. What exists on Windows alone, such as share modes and DACLs, gets a fixed answer.
 */
#include "SaveFolder.h"

#include "AnswerFromChild.h"
#include "EInOutError.h"
#include "TextFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// The POSIX side of the fixture. Saves run in a child process as an ordinary
// user: root passes every permission check, so a test run by root hands the
// folder and its files to nobody and saves as nobody.

namespace {

const uid_t Nobody = 65534;

bool root()
{
    return geteuid() == 0;
}

// Gives a file made by the test to the user who saves.
bool handOver(const std::string &path)
{
    // Without root the test already owns what it creates, so there is nothing to hand over.
    return !root() || lchown(path.c_str(), Nobody, Nobody) == 0;
}

void becomeTheSavingUser()
{
    // The group goes first: once setuid has given up root, setgid would be refused. A child that
    // stayed root would pass the very checks under test, so it ends instead.
    if (root() && (setgid(Nobody) != 0 || setuid(Nobody) != 0))
        _exit(3);
}

// Runs work in a child as the saving user in folder; returns what it
// returned, or why there is no answer.
template <typename Work> std::string inChild(const std::string &folder, Work work)
{
    return answerFromChild(
        [&] {
            if (chdir(folder.c_str()) != 0)
                _exit(2);
            becomeTheSavingUser();
            return work();
        },
        10);
}

// Whether the process holds a file in folder other than Map.btl: the
// temporary file of a save under way, named or (O_TMPFILE) not.
bool holdsATemporaryFile(pid_t pid, const std::string &folder)
{
    // Each entry here is a link to an open file. Linux shows an unnamed one as folder/#1234
    // (deleted), which still begins with the folder's path.
    DIR *fds = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
    if (!fds)
        return false;
    bool holds = false;
    while (const dirent *entry = readdir(fds)) {
        char target[4096];
        // readlinkat cuts a long target silently, so a length equal to the buffer may be a cut
        // path and is skipped.
        const ssize_t length = readlinkat(dirfd(fds), entry->d_name, target, sizeof target);
        if (length <= 0 || length == ssize_t(sizeof target))
            continue;
        const std::string path(target, static_cast<std::size_t>(length));
        // The added slash keeps neighbours out: for folder /tmp/a, /tmp/a/x counts but /tmp/ab/x
        // does not.
        holds = holds || (path.rfind(folder + "/", 0) == 0 && path != folder + "/Map.btl");
    }
    closedir(fds);
    return holds;
}

// Whether the child has ended, leaving it to be waited for.
bool hasEnded(pid_t pid)
{
    siginfo_t info{};
    // WNOWAIT leaves the status for kill() to collect. While the child still runs, waitid returns
    // 0 as well but leaves si_pid at 0, hence the comparison.
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

void removeTree(const std::string &path)
{
    struct stat st;
    // lstat sees a symbolic link as itself, so the link is unlinked and its target left alone.
    if (lstat(path.c_str(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode)) {
        // After refuseNewFiles the folder has mode 0555, which would keep an ordinary user from
        // deleting its entries.
        chmod(path.c_str(), 0700);
        if (DIR *dir = opendir(path.c_str())) {
            while (const dirent *entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    removeTree(path + "/" + name);
            }
            closedir(dir);
        }
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

} // namespace

SaveFolder::SaveFolder()
{
    char name[] = "/tmp/tst_textfile.XXXXXX";
    // mkdtemp creates the folder with mode 0700, so it is opened up for others to enter. On
    // failure m_path stays empty and the destructor finds nothing to remove.
    if (mkdtemp(name)) {
        m_path = name;
        chmod(name, 0755);
        handOver(m_path);
    }
}

SaveFolder::SaveFolder(const std::string &existingPath) : m_path(existingPath), m_owned(false) {}

SaveFolder::~SaveFolder()
{
    if (m_owned)
        removeTree(m_path);
}

std::string SaveFolder::save(const std::string &name, const std::string &bytes) const
{
    return inChild(m_path, [&]() -> std::string {
        // An exception cannot cross into the parent process, so the child turns it into text.
        try {
            writeTextFile(name, bytes);
            return "";
        } catch (const EInOutError &error) {
            return error.what();
        }
    });
}

bool SaveFolder::write(const std::string &name, const std::string &bytes) const
{
    const std::string path = m_path + "/" + name;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as a failure. close comes first in the chain below, so the descriptor
    // is released whatever the write gave.
    const bool written = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    return close(fd) == 0 && written && handOver(path);
}

std::string SaveFolder::read(const std::string &name) const
{
    const int fd = open((m_path + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<unreadable>";
    std::string bytes;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return bytes;
}

std::vector<std::string> SaveFolder::entries(const std::string &subfolder) const
{
    std::vector<std::string> names;
    DIR *dir = opendir((subfolder.empty() ? m_path : m_path + "/" + subfolder).c_str());
    if (!dir)
        return names;
    while (const dirent *entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool SaveFolder::remove(const std::string &name) const
{
    return unlink((m_path + "/" + name).c_str()) == 0;
}

bool SaveFolder::rename(const std::string &name, const std::string &newName) const
{
    return ::rename((m_path + "/" + name).c_str(), (m_path + "/" + newName).c_str()) == 0;
}

bool SaveFolder::makeFolder(const std::string &name) const
{
    const std::string path = m_path + "/" + name;
    return mkdir(path.c_str(), 0755) == 0 && handOver(path);
}

bool SaveFolder::hardLink(const std::string &name, const std::string &otherName) const
{
    return link((m_path + "/" + name).c_str(), (m_path + "/" + otherName).c_str()) == 0;
}

bool SaveFolder::makeReadOnly(const std::string &name) const
{
    return chmod((m_path + "/" + name).c_str(), 0444) == 0;
}

bool SaveFolder::canOpenForWriting(const std::string &name) const
{
    return access((m_path + "/" + name).c_str(), W_OK) == 0;
}

bool SaveFolder::denyWriting(const std::string &name) const
{
    return makeReadOnly(name);
}

bool SaveFolder::refuseNewFiles() const
{
    if (chmod(m_path.c_str(), 0555) != 0)
        return false;
    // Made real only if the saving user is really refused.
    const std::string refused = inChild(m_path, [] {
        // With O_EXCL, success proves that a new entry was made. Any answer but EACCES makes
        // refuseNewFiles return false.
        const int fd = open("probe", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            close(fd);
            unlink("probe");
            return std::string("took it");
        }
        return std::string(errno == EACCES ? "refused" : "failed otherwise");
    });
    return refused == "refused";
}

bool SaveFolder::restrictToOwner(const std::string &name) const
{
    return chmod((m_path + "/" + name).c_str(), 0600) == 0;
}

bool SaveFolder::fill(const std::string &name, long room) const
{
    const int fd =
        open((m_path + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const std::string block(4096, 'x');
    off_t size = 0;
    ssize_t written;
    while ((written = ::write(fd, block.data(), block.size())) > 0)
        size += written;
    // errno is read here, before ftruncate can change it.
    const bool full = errno == ENOSPC;
    // With size 40960 and room 8192 the file is cut to 32768 bytes; a room above size leaves it
    // empty.
    const bool shrunk = ftruncate(fd, std::max<off_t>(size - room, 0)) == 0;
    return close(fd) == 0 && full && shrunk;
}

std::string SaveFolder::identity(const std::string &name) const
{
    struct stat st;
    if (lstat((m_path + "/" + name).c_str(), &st) != 0)
        return "<missing>";
    // st_mode is printed in decimal with its type bits: a plain file of mode 0644 gives 33188.
    return "mode " + std::to_string(st.st_mode) + " owner " + std::to_string(st.st_uid) +
           " group " + std::to_string(st.st_gid);
}

std::unique_ptr<OtherProgram> holdOpen(const SaveFolder &, const std::string &, Holding)
{
    return nullptr; // POSIX files have no share modes
}

SavingProcess::SavingProcess(const SaveFolder &folder, const std::string &first,
                             const std::string &second)
{
    int saved[2];
    if (pipe(saved) != 0)
        return;
    const pid_t pid = fork();
    if (pid == 0) {
        close(saved[0]);
        if (chdir(folder.path().c_str()) != 0)
            _exit(2);
        becomeTheSavingUser();
        try {
            writeTextFile("Map.btl", first);
            (void)!::write(saved[1], "s", 1);
            for (;;) {
                writeTextFile("Map.btl", second);
                writeTextFile("Map.btl", first);
            }
        } catch (const EInOutError &error) {
            _exit(100 + error.ErrorCode);
        } catch (...) {
            _exit(1);
        }
    }
    // The parent drops its copy of the write end, or the read below would wait forever for a child
    // that ended before its first save.
    close(saved[1]);
    if (pid < 0)
        return;
    m_id = static_cast<unsigned long>(pid);
    // It is killed when it has saved once and is in the middle of another
    // save: decided by what it has done, never by a clock.
    char signal;
    (void)!::read(saved[0], &signal, 1);
    close(saved[0]);
    while (!hasEnded(pid) && !holdsATemporaryFile(pid, folder.path()))
        sched_yield();
}

SavingProcess::~SavingProcess()
{
    kill();
}

bool SavingProcess::kill()
{
    const auto pid = static_cast<pid_t>(m_id);
    if (pid <= 0)
        return false;
    int status = 0;
    // 0 means that the child still runs, pid that it ended by itself and is now reaped, and -1
    // that an earlier kill() already collected it, as when the destructor calls again.
    const pid_t waited = waitpid(pid, &status, WNOHANG);
    if (waited == 0) {
        ::kill(pid, SIGKILL);
        // Waiting until the child is gone ensures that its files are closed and its number is
        // released on return.
        waitpid(pid, &status, 0);
        return true;
    }
    if (waited == pid) {
        m_howItEnded = WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status)) +
                                               " (100 + the error's code: a save failed)"
                                         : "signal " + std::to_string(WTERMSIG(status));
    }
    return false;
}

unsigned long idOfAnEndedProcess()
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    // Reaping frees the number; until then the ended child would still occupy it.
    waitpid(pid, nullptr, 0);
    return static_cast<unsigned long>(pid);
}

unsigned long idOfThisProcess()
{
    return static_cast<unsigned long>(getpid());
}

std::string thisComputer()
{
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

bool onWindows()
{
    return false;
}

std::string leftoverAccess(const SaveFolder &folder, const std::string &name)
{
    struct stat st;
    if (stat((folder.path() + "/" + name).c_str(), &st) != 0)
        return "<missing>";
    // 077 picks the bits of group and others: 0600 gives an empty text, 0644 gives mode 420, in
    // decimal.
    return (st.st_mode & 077) == 0 ? "" : "mode " + std::to_string(st.st_mode & 07777);
}

bool leftoverDaclIsProtected(const SaveFolder &, const std::string &)
{
    return true; // no DACL, nothing to inherit through it
}

bool systemShowsDaclProtection(const SaveFolder &)
{
    return false;
}

int runAsChild(int, char **)
{
    return -1; // children are forked here, not started again
}
