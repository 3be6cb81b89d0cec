#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TForm;
class ApplicationDriver;

// The program's application object: starts the platform, owns the forms,
// runs the event loop, and shows any error that leaves an event handler.
class TApplication
{
public:
    TApplication(int &argc, char **argv);
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    // Without one the platform would abort the process with a page of
    // diagnostics instead of a sentence the user can act on.
    static bool HasDisplay();

    // The error box's caption, from the program file's name.
    const std::string &Title() const { return m_title; }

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
    void ShowException(const std::string &message);

    TForm *MainForm() const { return m_mainForm; }
    ApplicationDriver &Driver() const { return *m_driver; }

private:
    std::unique_ptr<ApplicationDriver> m_driver;
    std::string m_title;
    TForm *m_mainForm = nullptr;
    std::vector<std::unique_ptr<TForm>> m_forms;
};

extern TApplication *Application;

// The program file's name cut at its first '.', every letter after the first
// in lower case: "EDITOR.EXE" gives "Editor". UTF-8.
std::string applicationTitle(std::string_view programFileName);

// The message with a full stop added when its last character sorts after '.',
// so "File access denied" ends with one and "Disk full." keeps its own.
std::string errorBoxText(std::string_view message);
