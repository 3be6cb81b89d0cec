/*
 * Sorts errno values into a few broad causes, so that EMFILE and ENFILE, for example, both give
 * TooManyOpenFiles, and unlisted ones give Other.
 */
#include "InOutErrorText.h"

#include <cerrno>

InOutCause inOutCause(int errorCode)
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
        return InOutCause::Other;
    }
}
