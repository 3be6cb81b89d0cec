/*
 * Runs event handlers inside a catch-all that passes their exceptions to one handler shared by the
 * program.
 */
#include "TEvents.h"

#include <utility>

namespace {

TExceptionHandler &exceptionHandler()
{
    static TExceptionHandler handler;
    return handler;
}

} // namespace

void setEventExceptionHandler(TExceptionHandler handler)
{
    exceptionHandler() = std::move(handler);
}

void RaiseEvent(const std::function<void()> &callHandler)
{
    try {
        callHandler();
    } catch (...) {
        if (!exceptionHandler())
            throw;
        // An exception thrown by this handler itself goes on to the caller.
        exceptionHandler()(std::current_exception());
    }
}
