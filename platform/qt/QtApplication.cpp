#include "QtApplication.h"

#include "QtAccessibility.h"
#include "QtBackend.h"

#include <QFileInfo>
#include <QMessageBox>

#include <fcntl.h>

namespace {

int spareDescriptor()
{
    return open("/dev/null", O_RDONLY | O_CLOEXEC);
}

} // namespace

std::unique_ptr<ApplicationDriver> newApplicationDriver(int &argc, char **argv)
{
    return std::make_unique<QtApplication>(argc, argv);
}

QtApplication::QtApplication(int &argc, char **argv)
    : m_reserve(spareDescriptor()), m_startupSettings(argv[0]), m_qt(argc, argv)
{
    m_startupSettings.platformStarted();
    installAccessibility();
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tankmapeditor.editor"));
}

std::string QtApplication::programFileName() const
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
}

// The main form is already shown; Qt ends the loop when its last window
// closes.
int QtApplication::run(TForm &)
{
    return m_qt.exec();
}

void QtApplication::showError(const std::string &caption, const std::string &text, TForm *owner)
{
    QWidget *parent = owner ? qtWindow(*owner) : QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    m_reserve.reset(-1);
    box.exec();
    m_reserve.reset(spareDescriptor());
}
