/*
 * Builds the exception in two steps: errno is sorted into a cause, then cause and number together
 * give the text.
 */
#include "EInOutError.h"
#include "InOutErrorText.h"

#include <cerrno>

namespace {

InOutCause causeOf(int errorCode)
{
    switch (errorCode) {
    case ENOENT:
        return InOutCause::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return InOutCause::InvalidFilename;
    case EMFILE:
    case ENFILE:
        return InOutCause::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
        return InOutCause::AccessDenied;
    default:
        // Other stands for many errors, so the constructor passes the number along with the cause.
        return InOutCause::Other;
    }
}

} // namespace

EInOutError::EInOutError(int errorCode)
    : std::runtime_error(inOutErrorText(causeOf(errorCode), errorCode)), ErrorCode(errorCode)
{}
