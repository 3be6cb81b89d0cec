#pragma once

#include "TControl.h"

#include <memory>

class LabelDriver;

// A line of text drawn on the form, naming the control it stands for.
class TLabel : public TGraphicControl
{
public:
    TLabel(TForm &owner, std::string name);
    ~TLabel() override;

    const std::string &Caption() const { return m_caption; }
    std::string NameForScreenReaders() const override { return m_caption; }
    void setCaption(const std::string &caption);

    // Fits the label to its text in the label's font, so a substitute font
    // that runs wider than the designed one still shows the whole text.
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    // Called by the backend when the font the label is drawn in changes: the
    // text's size changes with it, so an auto-sized label fits it anew.
    void FontChanged();

    // The control the label names for screen readers and keyboard users.
    TControl *FocusControl() const { return m_focusControl; }
    void setFocusControl(TControl *control);

    LabelDriver &Driver() const override { return *m_driver; }

private:
    void fitIfAutoSized();

    std::string m_caption;
    bool m_autoSize = true;
    TControl *m_focusControl = nullptr;
    std::unique_ptr<LabelDriver> m_driver;
};
