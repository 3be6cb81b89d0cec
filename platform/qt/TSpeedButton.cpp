/*
 * Passes Qt's clicked signal on as OnClick through RaiseEvent, and refuses focus and auto-default.
 */
#include "TSpeedButton.h"

#include "TApplication.h"

TSpeedButton::TSpeedButton(QWidget *parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this,
            [this] { RaiseEvent([this] { emit OnClick(this); }); });
}
