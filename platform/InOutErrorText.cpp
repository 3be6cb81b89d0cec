/*
 * Gives each cause its fixed text; Other leaves the switch for the numbered form, so error 5 reads
 * "I/O error 5".
 */
#include "InOutErrorText.h"

std::string inOutErrorText(InOutCause cause, int errorCode)
{
    switch (cause) {
    case InOutCause::FileNotFound:
        return "File not found";
    case InOutCause::InvalidFilename:
        return "Invalid filename";
    case InOutCause::TooManyOpenFiles:
        return "Too many open files";
    case InOutCause::AccessDenied:
        return "File access denied";
    case InOutCause::Other:
        break;
    }
    return "I/O error " + std::to_string(errorCode);
}
