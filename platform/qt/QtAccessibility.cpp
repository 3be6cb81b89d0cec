#include "QtAccessibility.h"

#include "QtAccessibleEdit.h"
#include "QtAccessibleForm.h"
#include "QtAccessibleTable.h"
#include "QtEdit.h"
#include "QtForm.h"
#include "QtImage.h"

#include <QRadioButton>

namespace {

QAccessibleInterface *accessibleControl(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("QtForm"))
        return new AccessibleForm(static_cast<QtForm *>(widget));
    if (className == QLatin1String("QtImage"))
        return new AccessibleImage(static_cast<QtImage *>(widget));
    if (className == QLatin1String("QtRadioButton"))
        return new AccessibleRadioButton(static_cast<QRadioButton *>(widget));
    if (className == QLatin1String("QtEdit"))
        return new AccessibleEdit(static_cast<QtEdit *>(widget));
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // Qt keeps each factory once, however often it is installed.
    QAccessible::installFactory(accessibleControl);
}
