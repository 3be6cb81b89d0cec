#pragma once

#include "TControl.h"

#include "TEvents.h"

#include <memory>

class SpeedButtonDriver;

// A push button that never takes the keyboard focus: clicking it leaves the
// focus, and any text being typed, where they were.
class TSpeedButton : public TGraphicControl
{
public:
    TSpeedButton(TForm &owner, std::string name);
    ~TSpeedButton() override;

    const std::string &Caption() const { return m_caption; }
    // Its caption, unless the layout names it otherwise.
    std::string NameForScreenReaders() const override
    {
        return AccessibleName().empty() ? m_caption : AccessibleName();
    }
    void setCaption(const std::string &caption);

    // Raised by a left press and release over the button.
    TNotifyEvent OnClick;
    // Called by the backend on such a click.
    void Click();

    SpeedButtonDriver &Driver() const override { return *m_driver; }

private:
    std::string m_caption;
    std::unique_ptr<SpeedButtonDriver> m_driver;
};
