/*
 * Turns an errno value into an exception whose text merges related errors, while ErrorCode keeps
 * the exact one.
 */
#include "EInOutError.h"

#include <cerrno>

namespace {

// "File not found", "File access denied", ... or "I/O error N".
std::string inOutErrorMessage(int errorCode)
{
    switch (errorCode) {
    case ENOENT:
        return "File not found";
    case ENOTDIR:
    case ENAMETOOLONG:
        return "Invalid filename";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS:
        return "File access denied";
    default:
        // Unlisted errors stay distinguishable by number: ENOSPC, 28 on Linux, reads "I/O error
        // 28".
        return "I/O error " + std::to_string(errorCode);
    }
}

} // namespace

EInOutError::EInOutError(int errorCode)
    : std::runtime_error(inOutErrorMessage(errorCode)), ErrorCode(errorCode)
{}
