#pragma once

#include "QtControl.h"

#include <QLineEdit>

// A TEdit on the screen: a line edit that never holds a line break and takes
// text of any length.
class QtEdit : public QtControl<QLineEdit, EditDriver>
{
    Q_OBJECT

public:
    explicit QtEdit(const TEdit &edit);

    std::string text() const override;
    void setText(const std::string &text) override;
};
