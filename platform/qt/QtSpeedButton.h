#pragma once

#include "QtControl.h"

#include <QPushButton>

// A TSpeedButton on the screen: a push button that never takes the focus.
class QtSpeedButton : public QtControl<QPushButton, SpeedButtonDriver>
{
    Q_OBJECT

public:
    explicit QtSpeedButton(TSpeedButton &button);

    void setCaption(const std::string &caption) override;
};
