#include "TLabel.h"

#include "Drivers.h"

TLabel::TLabel(TForm &owner, std::string name)
    : TGraphicControl(owner, std::move(name)), m_driver(newLabelDriver(*this))
{}

TLabel::~TLabel() = default;

void TLabel::setCaption(const std::string &caption)
{
    m_caption = caption;
    m_driver->setCaption(caption);
    fitIfAutoSized();
}

void TLabel::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    fitIfAutoSized();
}

void TLabel::FontChanged()
{
    fitIfAutoSized();
}

// A backend may report the font it inherits while the driver is still being
// made; the caption, set later, fits the label then.
void TLabel::fitIfAutoSized()
{
    if (m_autoSize && m_driver)
        m_driver->fitToText();
}

void TLabel::setFocusControl(TControl *control)
{
    m_focusControl = control;
    m_driver->setFocusControl(control);
}
