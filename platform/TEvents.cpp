#include "TEvents.h"

#include "TApplication.h"

void RaiseEvent(const std::function<void()> &callHandler)
{
    try {
        callHandler();
    } catch (...) {
        Application->HandleException(std::current_exception());
    }
}
