#pragma once

#include "AccessibleCells.h"

#include <QAccessibleWidget>
#include <QHash>

#include <vector>

class TImage;
class AccessibleCell;

// An image as a screen reader reads it: one picture (AT-SPI "image"), or,
// once its TImage has accessible cells, a table of them. Either offers the
// TImage's own actions, if it has any. The role follows
// the cells, so the interface stays right whenever Qt made it.
//
// The cells are made the first time a screen reader asks for one (child(),
// cellAt(), childAt()) and kept by Qt's id until the image goes, as Qt's own
// item views keep theirs: a map of 400 cells costs nothing at start-up.
// A cell's index among the children is row * columns + column, in reading
// order; AT-SPI readers turn that index back into a row and a column
// through the table, so the three always agree.
class AccessibleImage : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    AccessibleImage(QWidget *imageWidget, const TImage &image);
    ~AccessibleImage() override;

    // The image's interface if Qt has made it, without making one.
    static AccessibleImage *existing(const QWidget *image);

    // The image's cells were set anew: every cell made so far is stale.
    void dropCells();
    // The cell may hold something new: if its object exists and its name
    // changed, tell the screen reader.
    void cellChanged(int column, int row);

    const AccessibleCells &cells() const;
    QRect cellRect(int column, int row) const;

    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleActionInterface: the TImage's own actions, if it has any.
    QStringList actionNames() const override;
    QString localizedActionName(const QString &name) const override;
    QString localizedActionDescription(const QString &name) const override;
    void doAction(const QString &name) override;
    QStringList keyBindingsForAction(const QString &name) const override;

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    bool hasCells() const;
    const std::vector<AccessibleAction> &actions() const;
    AccessibleCell *existingCell(int index) const;

    // The picture lives as long as its widget, which this interface goes with.
    const TImage &m_image;
    // Cell index to the id under which Qt keeps the cell's interface.
    mutable QHash<int, QAccessible::Id> m_cellIds;
};

// How many cells' objects exist in the program: none until a screen reader
// asks for one, and none once their table has gone.
int accessibleCellObjectCount();
