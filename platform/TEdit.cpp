/*
 * Leaves the text with the platform driver and finds the field's spoken name by searching the
 * form's labels.
 */
#include "TEdit.h"

#include "Drivers.h"
#include "TForm.h"
#include "TLabel.h"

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

std::string TEdit::NameForScreenReaders() const
{
    // The first label in stored order that points here wins, even if its caption is empty.
    for (const auto &component : Owner().Components()) {
        const auto *label = dynamic_cast<const TLabel *>(component.get());
        if (label && label->FocusControl() == this)
            return label->Caption();
    }
    return AccessibleName();
}
