#include "QtAccessibility.h"

#include "QtAccessibleEdit.h"
#include "QtAccessibleTable.h"
#include "QtBackend.h"
#include "QtEdit.h"
#include "QtForm.h"
#include "QtImage.h"
#include "TForm.h"

#include <QAccessibleWidget>

namespace {

// Whether a widget shows a control that screen readers skip, by the shared
// rule (TControl::Decoration); only a painted control can be decoration.
bool isDecoration(const QWidget *widget, const TForm &form)
{
    for (const TControl *control : form.PaintedControls()) {
        if (qtWidget(*control) == widget)
            return control->Decoration();
    }
    return false;
}

// A form's controls as a screen reader reads them: its child widgets in
// stacking order, as Qt lists them for any widget, less the decorations.
class AccessibleForm : public QAccessibleWidget
{
public:
    explicit AccessibleForm(QtForm *form)
        : QAccessibleWidget(form, QAccessible::Window), m_form(form->form())
    {}

    int childCount() const override { return int(controls().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QWidgetList shown = controls();
        if (index < 0 || index >= shown.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(shown.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        return int(controls().indexOf(qobject_cast<QWidget *>(child->object())));
    }

private:
    QWidgetList controls() const
    {
        QWidgetList shown;
        for (QWidget *control : widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!control->isWindow() && !isDecoration(control, m_form))
                shown.append(control);
        }
        return shown;
    }

    const TForm &m_form;
};

QAccessibleInterface *accessibleControl(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("QtForm"))
        return new AccessibleForm(static_cast<QtForm *>(widget));
    if (className == QLatin1String("QtImage"))
        return new AccessibleImage(static_cast<QtImage *>(widget));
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
