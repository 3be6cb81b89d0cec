#include "QtAccessibility.h"

#include "QtAccessibleEdit.h"
#include "QtAccessibleForm.h"
#include "QtAccessibleImage.h"
#include "QtEdit.h"
#include "QtForm.h"
#include "QtImage.h"

#include <QRadioButton>

namespace {

// Qt asks with the object's most derived class name first, so the first
// cast that matches is the object's own class.
QAccessibleInterface *accessibleControl(const QString &, QObject *object)
{
    if (auto *form = qobject_cast<QtForm *>(object))
        return new AccessibleForm(form, form->form());
    if (auto *image = qobject_cast<QtImage *>(object))
        return new AccessibleImage(image, image->image());
    if (auto *button = qobject_cast<QRadioButton *>(object))
        return new AccessibleRadioButton(button);
    if (auto *edit = qobject_cast<QtEdit *>(object))
        return new AccessibleEdit(edit);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // Qt keeps each factory once, however often it is installed.
    QAccessible::installFactory(accessibleControl);
}
