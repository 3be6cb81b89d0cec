#pragma once

#include "Drivers.h"
#include "FileDescriptor.h"
#include "QtStartupSettings.h"

#include <QApplication>

// The TApplication's Qt: starts it with the settings the editor needs, runs
// its event loop and shows the error box.
class QtApplication : public ApplicationDriver
{
public:
    QtApplication(int &argc, char **argv);

    std::string programFileName() const override;
    int run(TForm &mainForm) override;
    void showError(const std::string &caption, const std::string &text, TForm *owner) override;

private:
    // One descriptor kept from start-up for the error box. Drawing the box
    // needs descriptors of its own, so a save that failed for want of them
    // would otherwise leave a box that is never drawn and never closes.
    FileDescriptor m_reserve;
    QtStartupSettings m_startupSettings;
    QApplication m_qt;
};
