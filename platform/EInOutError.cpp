/*
 * Builds the message once, at construction, from the number's cause.
 */
#include "EInOutError.h"
#include "InOutErrorText.h"

EInOutError::EInOutError(int errorCode)
    : std::runtime_error(inOutErrorText(inOutCause(errorCode), errorCode)), ErrorCode(errorCode)
{}
