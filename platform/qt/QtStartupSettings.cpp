#include "QtStartupSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// Where a Wayland session offers X11 too, as XWayland does on nearly every
// Wayland desktop, the window opens on X11: only there does it open at its
// stored place with its fixed size. Qt 6.4 would pick Wayland first. A
// platform the user names stands, Wayland stays the fallback should X11 not
// start, and a session with only one of the two keeps Qt's own choice.
void preferX11WhereOffered()
{
    const bool wayland =
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

// Qt's messages while its platform starts. Qt's own threads may log too.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::mutex heldMessagesMutex;
std::vector<HeldMessage> heldMessages;
QByteArray programName;
QtMessageHandler handlerBeforeStartup = nullptr;

void holdStartupMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    std::lock_guard lock(heldMessagesMutex);
    if (type != QtFatalMsg) {
        heldMessages.push_back({type, context.category, text});
        return;
    }
    // The platform's own warning names the cause ("could not connect to
    // display :1"); the fatal message after it only suggests reinstalling.
    QString reason = text;
    for (const HeldMessage &held : heldMessages) {
        if (held.category.startsWith("qt.qpa")) {
            reason = held.text;
            break;
        }
    }
    std::fprintf(stderr, "%s: cannot open the window: %s\n", programName.constData(),
                 reason.trimmed().toLocal8Bit().constData());
    std::_Exit(EXIT_FAILURE);
}

} // namespace

void keepEveryPointerMovement()
{
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
}

QtStartupSettings::QtStartupSettings(const char *programPath)
{
    keepEveryPointerMovement();
    preferX11WhereOffered();
    programName = QFileInfo(QString::fromLocal8Bit(programPath)).fileName().toLocal8Bit();
    handlerBeforeStartup = qInstallMessageHandler(holdStartupMessage);
}

void QtStartupSettings::platformStarted()
{
    // Qt 6.4's xcb platform turns merging on while it starts, whatever was
    // set before, and then merges queued motion events only while it is on;
    // so it is turned off again once the platform is up.
    keepEveryPointerMovement();
    qInstallMessageHandler(handlerBeforeStartup);
    std::vector<HeldMessage> held;
    {
        std::lock_guard lock(heldMessagesMutex);
        held.swap(heldMessages);
    }
    for (const HeldMessage &message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}
