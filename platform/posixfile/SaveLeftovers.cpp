#include "SaveLeftovers.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string baseName(const std::string &path)
{
    return path.substr(folderPrefix(path).size());
}

// The parts of a temporary file's name that tell whose it is.
struct TemporaryName
{
    std::string host;
    pid_t pid = 0;

    static std::string thisHost()
    {
        char name[HOST_NAME_MAX + 1] = {};
        if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
            return "localhost";
        return name;
    }
    static std::string stem(const std::string &target)
    {
        std::string stem(1, '.');
        stem.append(baseName(target)).push_back('.');
        return stem;
    }
    // Host names may hold dots, so the fields are taken from the right.
    static bool parse(const std::string &name, const std::string &target, TemporaryName &parsed)
    {
        const std::string head = stem(target);
        const std::string tail = ".tmp";
        if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
            name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
            return false;
        std::string middle = name.substr(head.size(), name.size() - head.size() - tail.size());
        const auto numberDot = middle.rfind('.');
        if (numberDot == std::string::npos)
            return false;
        const auto pidDot = middle.rfind('.', numberDot - 1);
        if (pidDot == std::string::npos || pidDot == 0 || numberDot == 0)
            return false;
        const std::string pid = middle.substr(pidDot + 1, numberDot - pidDot - 1);
        if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != pid.npos)
            return false;
        parsed.host = middle.substr(0, pidDot);
        parsed.pid = static_cast<pid_t>(std::stol(pid));
        return true;
    }
};

} // namespace

std::string folderPrefix(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string temporaryName(const std::string &name, int number)
{
    return folderPrefix(name) + TemporaryName::stem(name) + TemporaryName::thisHost() + "." +
           std::to_string(getpid()) + "." + std::to_string(number) + ".tmp";
}

void removeLeftovers(int folder, const std::string &name)
{
    // The folder may be open only as a place (O_PATH); reading needs its own descriptor.
    const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR *dir = fdopendir(listing);
    if (!dir) {
        close(listing);
        return;
    }
    const std::string host = TemporaryName::thisHost();
    while (const dirent *entry = readdir(dir)) {
        TemporaryName found;
        if (TemporaryName::parse(entry->d_name, name, found) && found.host == host &&
            found.pid > 0 && kill(found.pid, 0) != 0 && errno == ESRCH)
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}
