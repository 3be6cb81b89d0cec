/*
 * Builds the screen reader's tree for a form, in which the radio buttons hang below a group that
 * has no widget. The form's interface turns the child list that TForm gives into interfaces,
 * creating the group on first need and keeping only its id. The group and the radio buttons answer
 * the opposite directions of one link: the group lists the buttons, and each button looks up its
 * form's interface to name the group as its parent. Child lists are read afresh from the form on
 * every question, so no copy can go stale.
 */
#include "QtAccessibleForm.h"

#include "QtBackend.h"
#include "TForm.h"

#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWindow>

#include <algorithm>

namespace {

QString qtText(const std::string &text)
{
    return QString::fromStdString(text);
}

// Null if the widget's interface is of another class, so a button placed elsewhere falls back to
// Qt's own parent.
AccessibleForm *accessibleForm(QWidget *form)
{
    return dynamic_cast<AccessibleForm *>(QAccessible::queryAccessibleInterface(form));
}

// A form's radio buttons read as one group: an object of the screen
// reader's tree alone, with no widget of its own.
class AccessibleRadioGroup : public QAccessibleInterface
{
public:
    AccessibleRadioGroup(QWidget *formWidget, const TForm &form)
        : m_formWidget(formWidget), m_form(form)
    {}

    bool isValid() const override { return !m_formWidget.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_formWidget ? m_formWidget->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_formWidget.data());
    }
    int childCount() const override { return int(members().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QWidgetList buttons = members();
        if (index < 0 || index >= buttons.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(buttons.at(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Matches by widget, not by interface pointer; a null child or one outside the group gives
        // -1.
        return child ? int(members().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point is in screen coordinates, as the buttons' rectangles are; where two overlap,
        // the earlier in group order wins.
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface *button = child(i);
            if (button && button->rect().contains(x, y))
                return button;
        }
        return nullptr;
    }
    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Name && m_formWidget ? qtText(m_form.RadioGroupName())
                                                         : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        // Starts as a null rectangle, which a union ignores; a hidden radio button reports one as
        // well and so does not stretch the bounds.
        QRect bounds;
        for (int i = 0; i < childCount(); ++i) {
            if (QAccessibleInterface *button = child(i))
                bounds |= button->rect();
        }
        return bounds;
    }
    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !m_formWidget || !m_formWidget->isVisible();
        return state;
    }

private:
    QWidgetList members() const
    {
        QWidgetList buttons;
        // The form must not be touched once its widget is gone, so the group is then empty.
        if (m_formWidget) {
            for (const TControl *control : m_form.ReadRadioGroup())
                buttons.append(qtWidget(*control));
        }
        return buttons;
    }

    // The form lives as long as its widget.
    QPointer<QWidget> m_formWidget;
    const TForm &m_form;
};

} // namespace

AccessibleForm::AccessibleForm(QWidget *formWidget, const TForm &form)
    : QAccessibleWidget(formWidget, QAccessible::Window), m_form(form)
{}

AccessibleForm::~AccessibleForm()
{
    // The group has no QObject whose destruction would make Qt drop its interface, so it is
    // deleted here by id. An id of 0 means that it was never made.
    if (m_radioGroupId)
        QAccessible::deleteAccessibleInterface(m_radioGroupId);
}

int AccessibleForm::childCount() const
{
    return int(children().size());
}

QAccessibleInterface *AccessibleForm::child(int index) const
{
    // An index out of range gives null.
    return children().value(index);
}

int AccessibleForm::indexOfChild(const QAccessibleInterface *child) const
{
    // Comparing pointers works because Qt caches one interface per object and the group keeps its
    // registered one.
    return int(children().indexOf(const_cast<QAccessibleInterface *>(child)));
}

QAccessibleInterface *AccessibleForm::radioGroup() const
{
    if (m_form.RadioGroupName().empty())
        return nullptr;
    // Qt's cache owns the group from here on; registering it only once keeps its identity the same
    // for every caller.
    if (!m_radioGroupId) {
        m_radioGroupId =
            QAccessible::registerAccessibleInterface(new AccessibleRadioGroup(widget(), m_form));
    }
    return QAccessible::accessibleInterface(m_radioGroupId);
}

bool AccessibleForm::inRadioGroup(const QWidget *widget) const
{
    const std::vector<TControl *> group = m_form.ReadRadioGroup();
    return std::any_of(group.begin(), group.end(),
                       [&](const TControl *control) { return qtWidget(*control) == widget; });
}

QList<QAccessibleInterface *> AccessibleForm::children() const
{
    QList<QAccessibleInterface *> shown;
    for (const TForm::AccessibleChild &child : m_form.AccessibleChildren()) {
        // A child without an interface is skipped and later ones move up: if the second of three
        // has none, child(1) is the third and the count is 2.
        if (QAccessibleInterface *listed =
                child.IsRadioGroup()
                    ? radioGroup()
                    : QAccessible::queryAccessibleInterface(qtWidget(*child.Control)))
            shown.append(listed);
    }
    return shown;
}

AccessibleRadioButton::AccessibleRadioButton(QRadioButton *button)
    : QAccessibleWidget(button, QAccessible::RadioButton)
{
    addControllingSignal(QStringLiteral("toggled(bool)"));
}

QRadioButton *AccessibleRadioButton::button() const
{
    return static_cast<QRadioButton *>(widget());
}

QAccessibleInterface *AccessibleRadioButton::parent() const
{
    // Has to agree with the form's child list, or a reader walking up from a button would arrive
    // elsewhere than it came down from.
    AccessibleForm *form = accessibleForm(widget()->parentWidget());
    if (form && form->inRadioGroup(widget()))
        return form->radioGroup();
    return QAccessibleWidget::parent();
}

QAccessible::State AccessibleRadioButton::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = button()->isChecked();
    state.pressed = button()->isDown();
    return state;
}

// Where a click checks the button, as Qt's own radio buttons tell it.
QRect AccessibleRadioButton::rect() const
{
    if (!button()->isVisible())
        return {};
    QStyleOptionButton option;
    option.initFrom(button());
    option.text = button()->text();
    option.icon = button()->icon();
    option.iconSize = button()->iconSize();
    // initFrom() fills in only the general widget state, so the check mark's state is added by
    // hand.
    option.state |= button()->isChecked() ? QStyle::State_On : QStyle::State_Off;
    return button()
        ->style()
        ->subElementRect(QStyle::SE_RadioButtonClickRect, &option, button())
        .translated(button()->mapToGlobal(QPoint(0, 0)));
}

QStringList AccessibleRadioButton::actionNames() const
{
    QStringList names;
    // A disabled button does not offer the toggle, and doAction() refuses it as well.
    if (button()->isEnabled())
        names << toggleAction();
    return names << QAccessibleWidget::actionNames();
}

void AccessibleRadioButton::doAction(const QString &name)
{
    if (!button()->isEnabled())
        return;
    // toggle() emits toggled() but not clicked().
    if (name == toggleAction())
        button()->toggle();
    else
        QAccessibleWidget::doAction(name);
}
