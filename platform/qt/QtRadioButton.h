#pragma once

#include "Drivers.h"

#include <QRadioButton>

// A TRadioButton on the screen. The buttons of one form exclude each other,
// and only the checked one is a tab stop, so Tab enters the group at its
// choice and leaves it with the next press.
class QtRadioButton : public QRadioButton, public RadioButtonDriver
{
    Q_OBJECT

public:
    QtRadioButton(TRadioButton &button, QWidget *form);

    TRect bounds() const override;
    void setBounds(const TRect &bounds) override;
    void setAccessibleName(const std::string &name) override;
    bool checked() const override;
    void setChecked(bool checked) override;

private:
    void checkedChanged(bool checked);

    TRadioButton &m_button;
};
