#pragma once

#include <QAccessibleWidget>

class QRadioButton;
class TForm;

// A form as a screen reader reads it: a frame whose children are what the
// form lists for screen readers (TForm::AccessibleChildren), the named radio
// group among them as one object of the tree alone, so that a screen reader
// tells each button's place, "2 of 6"; the buttons stay the form's own
// widgets, so the pointer, the keys and the tab order are untouched.
class AccessibleForm : public QAccessibleWidget
{
public:
    AccessibleForm(QWidget *formWidget, const TForm &form);
    ~AccessibleForm() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

    // The radio buttons' group, made when first asked for; null if the form
    // names none.
    QAccessibleInterface *radioGroup() const;
    bool inRadioGroup(const QWidget *widget) const;

private:
    QList<QAccessibleInterface *> children() const;

    const TForm &m_form;
    mutable QAccessible::Id m_radioGroupId = 0;
};

// A radio button as Qt reads its own, a checkable choice whose action
// toggles it, but whose parent is its form's radio group where there is one.
class AccessibleRadioButton : public QAccessibleWidget
{
public:
    explicit AccessibleRadioButton(QRadioButton *button);

    QAccessibleInterface *parent() const override;
    QAccessible::State state() const override;
    QRect rect() const override;
    QStringList actionNames() const override;
    void doAction(const QString &name) override;

private:
    QRadioButton *button() const;
};
