#pragma once

#include "Drivers.h"

#include <QPushButton>

// A TSpeedButton on the screen: a push button that never takes the focus.
class QtSpeedButton : public QPushButton, public SpeedButtonDriver
{
    Q_OBJECT

public:
    QtSpeedButton(TSpeedButton &button, QWidget *form);

    TRect bounds() const override;
    void setBounds(const TRect &bounds) override;
    void setAccessibleName(const std::string &name) override;
    void setCaption(const std::string &caption) override;
};
