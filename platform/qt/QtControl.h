#pragma once

#include "QtBackend.h"
#include "TControl.h"
#include "TForm.h"

#include <QString>
#include <QWidget>

#include <string>

// What every control's widget does alike: it is a child of its form's window,
// named after its component, and placed and named for screen readers through
// the widget's own geometry and accessible name. Widget is the Qt widget
// class, Driver the platform's driver interface it implements.
template <class Widget, class Driver> class QtControl : public Widget, public Driver
{
public:
    explicit QtControl(const TControl &control) : Widget(qtWindow(control.Owner()))
    {
        this->setObjectName(QString::fromStdString(control.Name()));
    }

    TRect bounds() const override { return toTRect(this->geometry()); }
    void setBounds(const TRect &bounds) override { this->setGeometry(toQRect(bounds)); }
    void setAccessibleName(const std::string &name) override
    {
        QWidget::setAccessibleName(QString::fromStdString(name));
    }
};
