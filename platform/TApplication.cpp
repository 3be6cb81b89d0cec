/*
 * Ties the platform driver, the forms and the error box together. Construction makes the driver,
 * takes the title from its program file name, then publishes the object and hooks the event
 * exception handler. An exception that leaves an event handler so arrives at HandleException(),
 * becomes text and ends in the driver's error box. Run() needs a form created beforehand; without
 * one it returns 0 at once.
 */
#include "TApplication.h"

#include "Drivers.h"
#include "TEvents.h"
#include "TForm.h"

TApplication *Application = nullptr;

namespace {

std::string messageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}

} // namespace

std::string applicationTitle(std::string_view programFileName)
{
    const std::string_view stem = programFileName.substr(0, programFileName.find('.'));
    if (stem.empty())
        return {};
    // The first character whole, however many bytes it takes in UTF-8.
    std::size_t first = 1;
    // Bytes of the form 10xxxxxx continue a character, so a two-byte "É" gives first = 2 and keeps
    // its case.
    while (first < stem.size() && (static_cast<unsigned char>(stem[first]) & 0xc0) == 0x80)
        ++first;
    return std::string(stem.substr(0, first)) + platformLowerCase(stem.substr(first));
}

std::string errorBoxText(std::string_view message)
{
    // In UTF-8 every byte of a character beyond ASCII sorts after '.', as
    // the character itself does.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return std::string(message) + '.';
    return std::string(message);
}

TApplication::TApplication(int &argc, char **argv)
    : m_driver(newApplicationDriver(argc, argv)),
      m_title(applicationTitle(m_driver->programFileName()))
{
    Application = this;
    setEventExceptionHandler([this](std::exception_ptr error) { HandleException(error); });
}

TApplication::~TApplication()
{
    // Left to the members' own destruction, the forms would go only after Application is null and
    // the exception handler is gone.
    m_forms.clear();
    setEventExceptionHandler({});
    Application = nullptr;
}

bool TApplication::HasDisplay()
{
    return platformHasDisplay();
}

int TApplication::Run()
{
    if (!m_mainForm)
        return 0;
    m_mainForm->Show();
    return m_driver->run(*m_mainForm);
}

void TApplication::HandleException(std::exception_ptr error)
{
    ShowException(messageOf(error));
}

void TApplication::ShowException(const std::string &message)
{
    m_driver->showError(m_title, errorBoxText(message), m_mainForm);
}
