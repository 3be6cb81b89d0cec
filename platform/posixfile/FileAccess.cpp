#include "FileAccess.h"

#include "EInOutError.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Every attribute name of fd, each ending in a zero byte. A filesystem that
// stores none has none.
bool attributeNames(int fd, std::string &names)
{
    for (;;) {
        const ssize_t size = flistxattr(fd, nullptr, 0);
        if (size < 0) {
            names.clear();
            return errno == ENOTSUP;
        }
        names.resize(static_cast<std::size_t>(size));
        const ssize_t listed = flistxattr(fd, names.data(), names.size());
        if (listed >= 0) {
            names.resize(static_cast<std::size_t>(listed));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

bool attributeValue(int fd, const char *name, std::string &value)
{
    for (;;) {
        const ssize_t size = fgetxattr(fd, name, nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t read = fgetxattr(fd, name, value.data(), value.size());
        if (read >= 0) {
            value.resize(static_cast<std::size_t>(read));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

bool holds(std::string_view names, std::string_view name)
{
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        if (names.substr(at, names.find('\0', at) - at) == name)
            return true;
    }
    return false;
}

// Makes to's attributes those of from: the new file may have inherited a
// folder's default ACL that the map does not have. Values that already
// match are left alone, since a security module may refuse to set even
// those.
bool copyAttributes(int from, int to)
{
    std::string fromNames, toNames;
    if (!attributeNames(from, fromNames) || !attributeNames(to, toNames))
        return false;
    for (std::size_t at = 0; at < toNames.size(); at = toNames.find('\0', at) + 1) {
        const char *name = toNames.c_str() + at;
        if (!holds(fromNames, name) && fremovexattr(to, name) != 0)
            return false;
    }
    std::string value, present;
    for (std::size_t at = 0; at < fromNames.size(); at = fromNames.find('\0', at) + 1) {
        const char *name = fromNames.c_str() + at;
        if (!attributeValue(from, name, value))
            return false;
        if (attributeValue(to, name, present) && present == value)
            continue;
        if (fsetxattr(to, name, value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

} // namespace

// The order matters: a change of owner clears the set-ID bits, and an ACL
// sets the mode's group bits (they are its mask).
bool takeAccessOf(int map, const struct stat &existing, int replacement)
{
    struct stat created;
    if (fstat(replacement, &created) != 0)
        throw EInOutError(errno);
    if ((created.st_uid != existing.st_uid || created.st_gid != existing.st_gid) &&
        fchown(replacement, existing.st_uid, existing.st_gid) != 0)
        return false;
    if (!copyAttributes(map, replacement))
        return false;
    if (fstat(replacement, &created) != 0)
        throw EInOutError(errno);
    // A filesystem that stores no modes (FAT) gives every file the same one:
    // nothing to restore. One that cannot store this mode refuses our own file
    // with ENOSYS or EPERM; only writing in place keeps the mode then.
    const mode_t mode = existing.st_mode & 07777;
    if ((created.st_mode & 07777) == mode || fchmod(replacement, mode) == 0)
        return true;
    if (errno == ENOSYS || errno == EPERM || errno == EOPNOTSUPP)
        return false;
    throw EInOutError(errno);
}
