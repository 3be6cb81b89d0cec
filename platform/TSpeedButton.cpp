#include "TSpeedButton.h"

#include "TApplication.h"

TSpeedButton::TSpeedButton(QWidget *parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] { CallHandler(OnClick, this); });
}
