#pragma once

#include "Drivers.h"

#include <QWidget>

// A TForm on the screen: the top-level window that holds the controls'
// widgets, with the frame, font, stacking and tab order the layout asks for.
class QtForm : public QWidget, public FormDriver
{
    Q_OBJECT

public:
    explicit QtForm(const TForm &form);
    const TForm &form() const { return m_form; }

    void setCaption(const std::string &caption) override;
    int left() const override;
    int top() const override;
    void moveTo(int left, int top) override;
    void setClientSize(int width, int height) override;
    void setIcon(const std::vector<PixelImage> &sizes) override;
    void fontChanged() override;
    void loaded() override;
    void show() override;

private:
    void raiseWindowedControls();
    void applyTabOrder();
    void applyFrame();
    static bool compositorSetsSize();

    const TForm &m_form;
};
