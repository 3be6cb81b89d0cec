#pragma once

#include <stdexcept>
#include <string>

// A failed file operation. The message names the cause for the user; the
// system error number stays available to code that wants it.
class EInOutError : public std::runtime_error
{
public:
    explicit EInOutError(int errorCode);

    int ErrorCode;
};
