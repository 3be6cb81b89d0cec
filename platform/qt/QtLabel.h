#pragma once

#include "QtControl.h"

#include <QLabel>

// A TLabel on the screen: plain text, fitted to its caption in whatever font
// it is drawn with, and the buddy of the control it names.
class QtLabel : public QtControl<QLabel, LabelDriver>
{
    Q_OBJECT

public:
    explicit QtLabel(TLabel &label);

    void setCaption(const std::string &caption) override;
    void fitToText() override;
    void setFocusControl(TControl *control) override;

protected:
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    TLabel &m_label;
};
