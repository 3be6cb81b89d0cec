/*
 * Answers Qt's accessibility calls for an image from what its TImage describes, so role, counts,
 * names and actions are read afresh on each call. Requests for a cell, whether by index, by point
 * or by row and column, all end in cellAt(), which hands out the cell made earlier or makes and
 * registers one. Changes travel the other way: the image's widget looks up the live interface
 * through existing(), then drops its cells or has one compare its name with the last one heard.
 * Cells point back at their table, so they must be dropped before it goes.
 */
#include "QtAccessibleImage.h"

#include "TImage.h"

#include <optional>
#include <utility>

namespace {

// Raised and lowered only by AccessibleCell's constructor and destructor, so it counts the cells
// of all images together.
int liveCells = 0;
// Each image's interface while it exists, so that a change to the picture
// reaches the cells a screen reader holds without making any.
QHash<const QWidget *, AccessibleImage *> &madeImages()
{
    static QHash<const QWidget *, AccessibleImage *> images;
    return images;
}

QString qtText(const std::string &text)
{
    return QString::fromStdString(text);
}

// QRect::right() is the last column inside, one less than left plus width, so the far edges are
// worked out from the size: a QRect at 10, 20 sized 30 by 40 gives 10, 20, 40, 60.
TRect tRect(const QRect &r)
{
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// A picture's or a cell's actions under the names Qt shows: the first, the
// default one, as Qt's own press, so that a screen reader's "click" or
// "press" finds it.
template <class Action> QStringList qtActionNames(const std::vector<Action> &actions)
{
    QStringList names;
    for (std::size_t i = 0; i < actions.size(); ++i)
        names.append(i == 0 ? QAccessibleActionInterface::pressAction() : qtText(actions[i].Name));
    return names;
}

// Searches the same list of names that Qt was given, so the first action is found under Qt's press
// name and not under its own. Of two actions with one name the earlier wins; an unknown name gives
// null. The result points into the vector and lasts only as long as its elements stay put.
template <class Action>
const Action *qtActionNamed(const std::vector<Action> &actions, const QString &name)
{
    const auto index = qtActionNames(actions).indexOf(name);
    return index < 0 ? nullptr : &actions[std::size_t(index)];
}

template <class Action>
QString qtActionDescription(const std::vector<Action> &actions, const QString &name)
{
    const Action *action = qtActionNamed(actions, name);
    return action && action->Description ? qtText(action->Description()) : QString();
}

} // namespace

int accessibleCellObjectCount()
{
    return liveCells;
}

// One cell of an image's table: what it holds (its name), where it lies (its
// description and its place on the screen) and what a user may do there (its
// actions, the first under Qt's own name for pressing, so that a screen
// reader's "click" or "press" reaches it).
class AccessibleCell : public QAccessibleInterface,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface
{
public:
    // currentName() reads the table, column and row, so m_shownName has to stay declared after
    // them. The name at creation counts as heard: only a later difference is told.
    AccessibleCell(AccessibleImage *table, int column, int row)
        : m_table(table), m_column(column), m_row(row), m_shownName(currentName())
    {
        ++liveCells;
    }
    ~AccessibleCell() override { --liveCells; }

    // The name changed since a screen reader last had it.
    bool nameChangedSinceHeard()
    {
        QString now = currentName();
        if (now == m_shownName)
            return false;
        m_shownName = std::move(now);
        return true;
    }

    // A cell has no QObject of its own, so its validity and window are those of the table.
    bool isValid() const override { return m_table->isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_table->window(); }
    QAccessibleInterface *parent() const override { return m_table; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text type) const override
    {
        const AccessibleCells &cells = m_table->cells();
        switch (type) {
        case QAccessible::Name:
            // Reading the name also moves the mark that nameChangedSinceHeard() compares with. If
            // "A" became "B" and the reader has already fetched "B", a following cellChanged()
            // sends nothing.
            m_shownName = currentName();
            return m_shownName;
        case QAccessible::Description:
            return cells.Description ? qtText(cells.Description(m_column, m_row)) : QString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return m_table->cellRect(m_column, m_row); }
    QAccessible::Role role() const override { return QAccessible::Cell; }

    // Shown while the table is: a screen reader's review leaves out what is
    // hidden.
    QAccessible::State state() const override
    {
        // Just these three flags are taken over; others the widget may have, such as being
        // focusable, would be untrue of a single cell.
        const QAccessible::State tableState = m_table->state();
        QAccessible::State state;
        state.invisible = tableState.invisible;
        state.offscreen = tableState.offscreen;
        state.disabled = tableState.disabled;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        switch (type) {
        case QAccessible::TableCellInterface:
            // The caller gets a bare void pointer, so the cast must pick the right base here: with
            // several bases, their addresses within the object differ.
            return static_cast<QAccessibleTableCellInterface *>(this);
        case QAccessible::ActionInterface:
            return static_cast<QAccessibleActionInterface *>(this);
        default:
            return nullptr;
        }
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return m_table; }

    // QAccessibleActionInterface
    QStringList actionNames() const override { return qtActionNames(actions()); }
    QString localizedActionName(const QString &name) const override
    {
        // Only the press name is Qt's to translate; the other names are already the text to show.
        return name == pressAction() ? QAccessibleActionInterface::localizedActionName(name) : name;
    }
    QString localizedActionDescription(const QString &name) const override
    {
        return qtActionDescription(actions(), name);
    }
    void doAction(const QString &name) override
    {
        const AccessibleCellAction *action = qtActionNamed(actions(), name);
        if (action && action->Run)
            action->Run(m_column, m_row);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QString currentName() const
    {
        const AccessibleCells &cells = m_table->cells();
        return cells.Name ? qtText(cells.Name(m_column, m_row)) : QString();
    }

    const std::vector<AccessibleCellAction> &actions() const { return m_table->cells().Actions; }

    AccessibleImage *m_table;
    int m_column;
    int m_row;
    // The name as a screen reader last heard it, to tell it of a change.
    mutable QString m_shownName;
};

AccessibleImage::AccessibleImage(QWidget *imageWidget, const TImage &image)
    : QAccessibleWidget(imageWidget, QAccessible::Graphic), m_image(image)
{
    madeImages().insert(imageWidget, this);
}

AccessibleImage::~AccessibleImage()
{
    madeImages().remove(widget());
    // Cells hold a plain pointer to this table and call it for nearly every answer, so none may
    // outlive it.
    dropCells();
}

AccessibleImage *AccessibleImage::existing(const QWidget *image)
{
    return madeImages().value(image, nullptr);
}

void AccessibleImage::dropCells()
{
    // The map is emptied before the first deletion, so a lookup made while cells are going cannot
    // find an id about to die.
    const QHash<int, QAccessible::Id> ids = std::exchange(m_cellIds, {});
    for (QAccessible::Id id : ids)
        QAccessible::deleteAccessibleInterface(id);
}

// Never makes a cell: one that no reader has asked for has no name to correct. The check also
// records the new name, so calling this twice for one change sends one event.
void AccessibleImage::cellChanged(int column, int row)
{
    const std::optional<int> index = hasCells() ? cells().IndexOf({column, row}) : std::nullopt;
    AccessibleCell *cell = index ? existingCell(*index) : nullptr;
    if (!cell || !cell->nameChangedSinceHeard())
        return;
    QAccessibleEvent changed(cell, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

const AccessibleCells &AccessibleImage::cells() const
{
    return m_image.Cells();
}

bool AccessibleImage::hasCells() const
{
    return !cells().Empty();
}

QRect AccessibleImage::cellRect(int column, int row) const
{
    // rect() is in screen coordinates, and so is the cell's place worked out within it, as Qt
    // expects of an accessible rectangle.
    const TRect r = cells().CellRect(tRect(rect()), {column, row});
    return {r.Left, r.Top, r.Width(), r.Height()};
}

QAccessible::Role AccessibleImage::role() const
{
    return hasCells() ? QAccessible::Table : QAccessible::Graphic;
}

int AccessibleImage::columnCount() const
{
    return hasCells() ? cells().Columns : 0;
}

int AccessibleImage::rowCount() const
{
    return hasCells() ? cells().Rows : 0;
}

int AccessibleImage::childCount() const
{
    return hasCells() ? columnCount() * rowCount() : QAccessibleWidget::childCount();
}

QAccessibleInterface *AccessibleImage::child(int index) const
{
    if (!hasCells())
        return QAccessibleWidget::child(index);
    const std::optional<CellPlace> cell = cells().CellOf(index);
    return cell ? cellAt(cell->Row, cell->Column) : nullptr;
}

int AccessibleImage::indexOfChild(const QAccessibleInterface *child) const
{
    if (!hasCells())
        return QAccessibleWidget::indexOfChild(child);
    // Null is turned away before an id is asked for.
    if (!child)
        return -1;
    // Only a cell made here has an id here; Qt's id of anything else is not
    // among them.
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface *>(child));
    // A search by value through the cells made so far, so its cost grows with their number and not
    // with the size of the table.
    return m_cellIds.key(id, -1);
}

QAccessibleInterface *AccessibleImage::childAt(int x, int y) const
{
    if (!hasCells())
        return QAccessibleWidget::childAt(x, y);
    // Qt gives the point in screen coordinates, so it is matched against the image's screen
    // rectangle with no conversion.
    const std::optional<CellPlace> cell = cells().CellAt(tRect(rect()), x, y);
    return cell ? cellAt(cell->Row, cell->Column) : nullptr;
}

const std::vector<AccessibleAction> &AccessibleImage::actions() const
{
    return m_image.AccessibleActions();
}

QStringList AccessibleImage::actionNames() const
{
    // With no actions of its own the image keeps those Qt gives any widget; the other action
    // methods make the same choice, so names and behaviour stay in step.
    return actions().empty() ? QAccessibleWidget::actionNames() : qtActionNames(actions());
}

QString AccessibleImage::localizedActionName(const QString &name) const
{
    return actions().empty() || name == pressAction() ? QAccessibleWidget::localizedActionName(name)
                                                      : name;
}

QString AccessibleImage::localizedActionDescription(const QString &name) const
{
    return actions().empty() ? QAccessibleWidget::localizedActionDescription(name)
                             : qtActionDescription(actions(), name);
}

void AccessibleImage::doAction(const QString &name)
{
    if (actions().empty()) {
        QAccessibleWidget::doAction(name);
        return;
    }
    const AccessibleAction *action = qtActionNamed(actions(), name);
    if (action && action->Run)
        action->Run();
}

QStringList AccessibleImage::keyBindingsForAction(const QString &name) const
{
    return actions().empty() ? QAccessibleWidget::keyBindingsForAction(name) : QStringList();
}

void *AccessibleImage::interface_cast(QAccessible::InterfaceType type)
{
    // The table interface is offered only while there are cells, in step with role(). Everything
    // else, the action interface included, comes from the base class, whose virtual action methods
    // are overridden here.
    if (type == QAccessible::TableInterface)
        return hasCells() ? static_cast<QAccessibleTableInterface *>(this) : nullptr;
    return QAccessibleWidget::interface_cast(type);
}

// Qt passes the row first while IndexOf takes the column first: cellAt(2, 5) looks up {5, 2}. A
// place without an index gives null.
QAccessibleInterface *AccessibleImage::cellAt(int row, int column) const
{
    const std::optional<int> found = hasCells() ? cells().IndexOf({column, row}) : std::nullopt;
    if (!found)
        return nullptr;
    const int index = *found;
    if (AccessibleCell *made = existingCell(index))
        return made;
    // Registering hands the cell to Qt, which owns it from then on; the id kept here is the way to
    // find it again and, in dropCells(), to delete it.
    auto *cell = new AccessibleCell(const_cast<AccessibleImage *>(this), column, row);
    m_cellIds.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

AccessibleCell *AccessibleImage::existingCell(int index) const
{
    const auto found = m_cellIds.constFind(index);
    if (found == m_cellIds.cend())
        return nullptr;
    // The downcast holds because cellAt() alone fills the map, and only with AccessibleCell
    // objects. An id Qt no longer knows gives null, which passes through the cast.
    return static_cast<AccessibleCell *>(QAccessible::accessibleInterface(*found));
}
