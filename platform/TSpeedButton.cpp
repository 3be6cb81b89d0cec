/*
 * Keeps the caption here, hands each new one to the driver, and passes the backend's clicks on to
 * the handler.
 */
#include "TSpeedButton.h"

#include "Drivers.h"

TSpeedButton::TSpeedButton(TForm &owner, std::string name)
    : TGraphicControl(owner, std::move(name)), m_driver(newSpeedButtonDriver(*this))
{}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::setCaption(const std::string &caption)
{
    m_caption = caption;
    m_driver->setCaption(caption);
}

void TSpeedButton::Click()
{
    // Without a handler, a click raises nothing.
    if (OnClick)
        RaiseEvent([this] { OnClick(this); });
}
