#pragma once

#include "QtControl.h"

#include <QRadioButton>

// A TRadioButton on the screen. The buttons of one form exclude each other,
// and only the checked one is a tab stop, so Tab enters the group at its
// choice and leaves it with the next press.
class QtRadioButton : public QtControl<QRadioButton, RadioButtonDriver>
{
    Q_OBJECT

public:
    explicit QtRadioButton(TRadioButton &button);

    bool checked() const override;
    void setChecked(bool checked) override;
    void setTabStop(bool stop) override;

private:
    void checkedChanged();

    TRadioButton &m_button;
};
