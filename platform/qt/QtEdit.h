#pragma once

#include "Drivers.h"

#include <QLineEdit>

// A TEdit on the screen: a line edit that never holds a line break and takes
// text of any length.
class QtEdit : public QLineEdit, public EditDriver
{
    Q_OBJECT

public:
    QtEdit(const TEdit &edit, QWidget *form);

    TRect bounds() const override;
    void setBounds(const TRect &bounds) override;
    void setAccessibleName(const std::string &name) override;
    std::string text() const override;
    void setText(const std::string &text) override;
};
