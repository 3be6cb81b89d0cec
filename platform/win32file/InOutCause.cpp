#include "InOutErrorText.h"

#include <windows.h>

// The four numbers the box names in words are the system's own: Windows
// reports exactly these for the four causes.
InOutCause inOutCause(int errorCode)
{
    switch (errorCode) {
    case ERROR_FILE_NOT_FOUND:
        return InOutCause::FileNotFound;
    case ERROR_PATH_NOT_FOUND:
        return InOutCause::InvalidFilename;
    case ERROR_TOO_MANY_OPEN_FILES:
        return InOutCause::TooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
        return InOutCause::AccessDenied;
    default:
        return InOutCause::Other;
    }
}
