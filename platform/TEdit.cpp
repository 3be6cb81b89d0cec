#include "TEdit.h"

#include "Drivers.h"

TEdit::TEdit(TForm &owner, std::string name)
    : TWinControl(owner, std::move(name)), m_driver(newEditDriver(*this))
{}

TEdit::~TEdit() = default;

std::string TEdit::Text() const
{
    return m_driver->text();
}

void TEdit::setText(const std::string &text)
{
    m_driver->setText(text);
}
