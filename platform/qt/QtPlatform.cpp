#include "Drivers.h"

#include <QString>
#include <QtGlobal>

// Without one of these the platform plugin would abort the process with a
// page of diagnostics instead of a sentence the user can act on.
bool platformHasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

std::string platformLowerCase(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size())).toLower().toStdString();
}
