/*
 * Names temporary files after this host and process, and later removes those whose process is
 * gone. The host must match first, since a process number means something only on its own machine.
 */
#include "SaveLeftovers.h"

#include "SaveNames.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string thisHost()
{
    // The last byte is never offered to gethostname, so even a name cut short ends in zero.
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    return name;
}

} // namespace

std::string temporaryName(const std::string &name, int number)
{
    return temporaryName(name, thisHost(), static_cast<unsigned long>(getpid()), number);
}

void removeLeftovers(int folder, const std::string &name)
{
    // The folder may be open only as a place (O_PATH); reading needs its own descriptor.
    const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR *dir = fdopendir(listing);
    if (!dir) {
        // Only a successful fdopendir takes the descriptor over, for closedir to close.
        close(listing);
        return;
    }
    const std::string host = thisHost();
    while (const dirent *entry = readdir(dir)) {
        const auto owner = temporaryOwner(std::string(entry->d_name), name);
        // Signal 0 only asks whether the process exists; EPERM means it does, so ESRCH alone
        // counts as gone.
        if (owner && owner->host == host && kill(static_cast<pid_t>(owner->pid), 0) != 0 &&
            errno == ESRCH)
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}
