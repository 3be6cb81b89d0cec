#include "TApplication.h"

#include "TForm.h"

#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <vector>

TApplication *Application = nullptr;

namespace {

QString messageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}

// Every pointer movement has to reach the handlers: a stroke paints only the
// cells it was reported in, so a merged movement is a skipped cell.
void keepEveryPointerMovement()
{
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
}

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

int spareDescriptor()
{
    return open("/dev/null", O_RDONLY | O_CLOEXEC);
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

QString applicationTitle(const QString &programFileName)
{
    const QString stem = programFileName.left(programFileName.indexOf(QLatin1Char('.')));
    return stem.left(1) + stem.mid(1).toLower();
}

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

TApplication::QtStartupSettings::QtStartupSettings(const char *programPath)
{
    keepEveryPointerMovement();
    preferX11WhereOffered();
    programName = QFileInfo(QString::fromLocal8Bit(programPath)).fileName().toLocal8Bit();
    handlerBeforeStartup = qInstallMessageHandler(holdStartupMessage);
}

void TApplication::QtStartupSettings::PlatformStarted()
{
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

TApplication::TApplication(int &argc, char **argv)
    : m_reserve(spareDescriptor()), m_startupSettings(argv[0]), m_qt(argc, argv),
      m_title(applicationTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName()))
{
    // Qt 6.4's xcb platform turns merging on while it starts, whatever was
    // set before, and then merges queued motion events only while it is on;
    // so it is turned off again once the platform is up.
    keepEveryPointerMovement();
    m_startupSettings.PlatformStarted();
    Application = this;
}

TApplication::~TApplication()
{
    m_forms.clear();
    Application = nullptr;
}

bool TApplication::HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

int TApplication::Run()
{
    if (m_mainForm)
        m_mainForm->show();
    return m_qt.exec();
}

void TApplication::HandleException(std::exception_ptr error)
{
    ShowException(messageOf(error));
}

void TApplication::ShowException(const QString &message)
{
    QWidget *owner = m_mainForm ? m_mainForm : QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, m_title, errorBoxText(message), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    m_reserve.reset(-1);
    box.exec();
    m_reserve.reset(spareDescriptor());
}
