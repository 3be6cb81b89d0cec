#include "QtRadioButton.h"

#include "QtBackend.h"
#include "TRadioButton.h"

std::unique_ptr<RadioButtonDriver> newRadioButtonDriver(TRadioButton &button)
{
    return std::make_unique<QtRadioButton>(button, qtWindow(button.Owner()));
}

QtRadioButton::QtRadioButton(TRadioButton &button, QWidget *form)
    : QRadioButton(form), m_button(button)
{
    setObjectName(QString::fromStdString(button.Name()));
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QAbstractButton::toggled, this, &QtRadioButton::checkedChanged);
}

TRect QtRadioButton::bounds() const
{
    return toTRect(geometry());
}

void QtRadioButton::setBounds(const TRect &bounds)
{
    setGeometry(toQRect(bounds));
}

void QtRadioButton::setAccessibleName(const std::string &name)
{
    QWidget::setAccessibleName(QString::fromStdString(name));
}

bool QtRadioButton::checked() const
{
    return isChecked();
}

void QtRadioButton::setChecked(bool checked)
{
    QRadioButton::setChecked(checked);
}

// Clicking a checked button again changes nothing, so raises nothing.
void QtRadioButton::checkedChanged(bool checked)
{
    setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
    if (checked)
        m_button.Click();
}
