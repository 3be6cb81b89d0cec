#pragma once

#include "FileDescriptor.h"

#include <QApplication>
#include <QString>

#include <exception>
#include <memory>
#include <utility>
#include <vector>

class TForm;

// The program's application object: starts Qt, owns the forms, runs the event
// loop, and shows any error that leaves an event handler.
class TApplication
{
public:
    TApplication(int &argc, char **argv);
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    // Without one of these the platform plugin would abort the process with
    // a page of diagnostics instead of a sentence the user can act on.
    static bool HasDisplay();

    QString Title() const { return m_title; }

    // The first form created is the main window: closing it ends Run().
    template <class Form> void CreateForm(Form *&reference)
    {
        auto form = std::make_unique<Form>();
        reference = form.get();
        if (!m_mainForm)
            m_mainForm = reference;
        m_forms.push_back(std::move(form));
    }
    int Run();

    void HandleException(std::exception_ptr error);
    // The default error box: modal, error icon, one OK, the title as caption.
    void ShowException(const QString &message);

private:
    // Some attributes count only when set before Qt's application object is
    // built, so a member constructed ahead of it sets them. It also holds
    // back Qt's messages until the platform is up: should the platform fail,
    // one line says why instead of Qt's page of diagnostics and an abort.
    struct QtStartupSettings
    {
        explicit QtStartupSettings(const char *programPath);
        void PlatformStarted();
    };

    // One descriptor kept from start-up for the error box. Drawing the box
    // needs descriptors of its own, so a save that failed for want of them
    // would otherwise leave a box that is never drawn and never closes.
    FileDescriptor m_reserve;
    QtStartupSettings m_startupSettings;
    QApplication m_qt;
    QString m_title;
    TForm *m_mainForm = nullptr;
    std::vector<std::unique_ptr<TForm>> m_forms;
};

extern TApplication *Application;

// The program file's name cut at its first '.', every letter after the first
// in lower case: "EDITOR.EXE" gives "Editor".
QString applicationTitle(const QString &programFileName);

// The message with a full stop added when its last character sorts after '.',
// so "File access denied" ends with one and "Disk full." keeps its own.
QString errorBoxText(const QString &message);

// Every control raises its events through here: emitting the event's signal
// runs the handlers connected to it, directly. An exception must never
// unwind through Qt's event loop, so this is where it stops and is shown;
// the loop then goes on with the next event.
template <class Emit> void RaiseEvent(const Emit &emitEvent)
{
    try {
        emitEvent();
    } catch (...) {
        Application->HandleException(std::current_exception());
    }
}
