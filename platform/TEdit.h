#pragma once

#include "TControl.h"

#include <memory>

class EditDriver;

// A single-line text field. It never holds a line break, whether typed,
// pasted or set: its text is one line of the map file.
class TEdit : public TWinControl
{
public:
    TEdit(TForm &owner, std::string name);
    ~TEdit() override;

    // UTF-8.
    std::string Text() const;
    void setText(const std::string &text);

    // A field says nothing of itself: the label that points to it
    // (TLabel::FocusControl) names it.
    std::string NameForScreenReaders() const override;

    EditDriver &Driver() const override { return *m_driver; }

private:
    std::unique_ptr<EditDriver> m_driver;
};
