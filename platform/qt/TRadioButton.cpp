/*
 * Raises OnClick from Qt's toggled signal and moves the group's tab stop to whichever button is
 * checked.
 */
#include "TRadioButton.h"

#include "TApplication.h"

TRadioButton::TRadioButton(QWidget *parent) : QRadioButton(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QAbstractButton::toggled, this, &TRadioButton::checkedChanged);
}

void TRadioButton::checkedChanged(bool checked)
{
    setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
    if (checked)
        RaiseEvent([this] { emit OnClick(this); });
}
