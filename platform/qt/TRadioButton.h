#pragma once

#include "EventTypes.h"

#include <QRadioButton>

// One of a group of radio buttons: those sharing a parent exclude each other,
// and only the checked one is a tab stop, so Tab enters the group at its
// choice and leaves it with the next press.
class TRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit TRadioButton(QWidget *parent = nullptr);

signals:
    // Raised when the button becomes checked, not when a checked button is
    // clicked again.
    void OnClick(TObject *Sender);

private:
    void checkedChanged(bool checked);
};
