#pragma once

#include "EventTypes.h"

#include <QPushButton>

// A push button that never takes the keyboard focus: clicking it leaves the
// focus, and any text being typed, where they were.
class TSpeedButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget *parent = nullptr);

signals:
    // Raised by a left press and release over the button.
    void OnClick(TObject *Sender);
};
