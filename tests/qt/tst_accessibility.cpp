#include "EditorFixture.h"
#include "ErrorBoxWatcher.h"
#include "TApplication.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>
#include <utility>

namespace {

// A control as the screen reader's table lists it (accessibility-table.tsv,
// which the AT-SPI and MSAA end-to-end tests read too), in the order a screen
// reader meets it: a child of the window, or of the group it names. A group
// is no control of the form, and its object is "-".
struct ListedControl
{
    QString object;
    QString name;
    QString atSpiRole;
    QString within;

    bool isGroup() const { return object == u'-'; }
};

// The table's rows, or none if it cannot be read: the tests then fail on an
// empty list rather than pass on a missing one.
QList<ListedControl> listedControls()
{
    QList<ListedControl> controls;
    QFile table(QStringLiteral(ACCESSIBILITY_TABLE));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return controls;
    while (!table.atEnd()) {
        const QString line = QString::fromUtf8(table.readLine()).remove(u'\n');
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList columns = line.split(u'\t');
        if (columns.size() != 9)
            return {};
        controls.append(
            {columns[0], columns[1], columns[2], columns[8] == u'-' ? QString() : columns[8]});
    }
    return controls;
}

// The rows within one parent: the window's (""), or a group's.
QList<ListedControl> listedWithin(const QString &group)
{
    QList<ListedControl> rows = listedControls();
    rows.removeIf([&](const ListedControl &row) { return row.within != group; });
    return rows;
}

// The role that Qt gives a control which its AT-SPI bridge hands on as the
// table's role (the bridge's own mapping, qspiaccessiblebridge.cpp).
QAccessible::Role qtRoleOf(const QString &atSpiRole)
{
    static const QHash<QString, QAccessible::Role> roles = {
        {QStringLiteral("IMAGE"), QAccessible::Graphic},
        {QStringLiteral("TABLE"), QAccessible::Table},
        {QStringLiteral("PUSH_BUTTON"), QAccessible::Button},
        {QStringLiteral("LABEL"), QAccessible::StaticText},
        {QStringLiteral("RADIO_BUTTON"), QAccessible::RadioButton},
        {QStringLiteral("TEXT"), QAccessible::EditableText},
        {QStringLiteral("PANEL"), QAccessible::Grouping},
    };
    return roles.value(atSpiRole, QAccessible::NoRole);
}

QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The group of that name among a parent's children, or null.
QAccessibleInterface *groupNamed(QAccessibleInterface *parent, const QString &name)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        if (child && !child->object() && child->role() == QAccessible::Grouping &&
            child->text(QAccessible::Name) == name)
            return child;
    }
    return nullptr;
}

// The objects that a relation of the given kind points at.
QObjectList related(QAccessibleInterface *from, QAccessible::Relation kind)
{
    QObjectList objects;
    for (const auto &[target, relation] : from->relations(kind)) {
        if (relation & kind)
            objects.append(target->object());
    }
    return objects;
}

// The window's children as the bridge walks them: by index, asking each
// child for its index in turn.
struct ChildList
{
    // Object names; an object without one by its class, as a message box;
    // "-" for a group, which has no object.
    QStringList listed;
    QList<int> indices;
    bool nothingPastTheEnds = false;
};

ChildList childListOf(QAccessibleInterface *window)
{
    ChildList list;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *child = window->child(i);
        if (!child) {
            list.listed.append(QStringLiteral("<none>"));
            list.indices.append(-1);
            continue;
        }
        const QObject *object = child->object();
        // A group has no object: the table lists it as "-".
        if (!object)
            list.listed.append(QStringLiteral("-"));
        else
            list.listed.append(object->objectName().isEmpty()
                                   ? QString::fromLatin1(object->metaObject()->className())
                                   : object->objectName());
        list.indices.append(window->indexOfChild(child));
    }
    list.nothingPastTheEnds = !window->child(window->childCount()) && !window->child(-1);
    return list;
}

// The text as Orca gathers a line before it speaks it: it asks for the run of
// attributes at each offset, from the first, and speaks the runs of one
// language as one piece, from the first run's start to the last run's end.
// The field names no language, so its runs make one piece.
QString textByAttributeRuns(QAccessibleTextInterface *text)
{
    int offset = 0;
    int first = -1;
    int last = -1;
    while (offset < text->characterCount()) {
        int start = 0;
        int end = 0;
        text->attributes(offset, &start, &end);
        if (first < 0)
            first = std::max(start, offset);
        last = end;
        offset = std::max(end, offset + 1);
    }
    return first < 0 ? QString() : text->text(first, last);
}

} // namespace

// The window as a screen reader meets it through Qt's accessibility layer,
// which the AT-SPI bridge hands on unchanged.
class TestAccessibility : public EditorFixture
{
    Q_OBJECT

private slots:
    void windowIsAFrameNamedByItsCaption();
    void controlsAsAScreenReaderSeesThem_data();
    void controlsAsAScreenReaderSeesThem();
    void fieldIsLabelledByTheLabel();
    void fieldTextAsAScreenReaderReadsItOnTab_data();
    void fieldTextAsAScreenReaderReadsItOnTab();
    void fieldTextInPartsAndItsValue_data();
    void fieldTextInPartsAndItsValue();
    void fieldEditedThroughItsInterface_data();
    void fieldEditedThroughItsInterface();
    void childListAgreesWithItsIndex_data();
    void childListAgreesWithItsIndex();
    void pointFindsOnlyAListedControl();
};

void TestAccessibility::windowIsAFrameNamedByItsCaption()
{
    QAccessibleInterface *window = accessible(formWidget());
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Editor"));
    QCOMPARE(window->parent()->role(), QAccessible::Application);
}

void TestAccessibility::controlsAsAScreenReaderSeesThem_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("within");

    const QList<ListedControl> controls = listedControls();
    QVERIFY2(controls.size() == 13,
             ACCESSIBILITY_TABLE " does not list the twelve controls and the palette's group");
    for (const ListedControl &control : controls) {
        QVERIFY2(qtRoleOf(control.atSpiRole) != QAccessible::NoRole,
                 qPrintable("no Qt role for " + control.atSpiRole));
        QTest::newRow(qPrintable(control.object + " as " + control.name))
            << control.object << true << qtRoleOf(control.atSpiRole) << control.name
            << control.within;
    }
    // Each palette picture repeats what its radio button says, so a screen
    // reader would read every tile twice.
    for (int image = 2; image <= 7; ++image) {
        const QString picture = QStringLiteral("Image%1").arg(image);
        QTest::newRow(qPrintable(picture + " is decoration"))
            << picture << false << QAccessible::Graphic << QString() << QString();
    }
}

// Each control is the child of the window or of its group, and is found
// there, both ways round, as a screen reader walks up and down the tree.
void TestAccessibility::controlsAsAScreenReaderSeesThem()
{
    QFETCH(QString, control);
    QFETCH(bool, listed);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, within);

    QAccessibleInterface *window = accessible(formWidget());
    QAccessibleInterface *parent = within.isEmpty() ? window : groupNamed(window, within);
    QVERIFY2(parent, qPrintable("no group " + within + " in the window"));
    QAccessibleInterface *iface = nullptr;
    if (control == u'-') {
        iface = groupNamed(window, name);
        QVERIFY2(iface, qPrintable("no group " + name + " in the window"));
        QCOMPARE(iface->childCount(), int(listedWithin(name).size()));
    } else {
        auto *widget = formWidget()->findChild<QWidget *>(control);
        QVERIFY(widget);
        iface = accessible(widget);
        QVERIFY(iface);
    }
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);

    QList<QAccessibleInterface *> children;
    for (int i = 0; i < parent->childCount(); ++i)
        children.append(parent->child(i));
    QCOMPARE(children.contains(iface), listed);
    QCOMPARE(parent->indexOfChild(iface) >= 0, listed);
    if (listed) {
        QCOMPARE(iface->parent(), parent);
        // Its place in the table's order, which a screen reader speaks for
        // a group's members: "2 of 6".
        const QList<ListedControl> siblings = listedWithin(within);
        const auto place = std::find_if(siblings.begin(), siblings.end(),
                                        [&](const ListedControl &row) {
                                            return row.object == control && row.name == name;
                                        }) -
                           siblings.begin();
        QCOMPARE(parent->indexOfChild(iface), int(place));
        QCOMPARE(parent->child(int(place)), iface);
    }
    if (parent != window)
        QCOMPARE(window->indexOfChild(iface), -1);
}

void TestAccessibility::fieldIsLabelledByTheLabel()
{
    QAccessibleInterface *field = accessible(qtWidget(*form->Edit1));
    QAccessibleInterface *label = accessible(qtWidget(*form->Label1));
    QCOMPARE(related(field, QAccessible::Label), QObjectList{qtWidget(*form->Label1)});
    QCOMPARE(related(label, QAccessible::Labelled), QObjectList{qtWidget(*form->Edit1)});
    // Nothing else on the form claims to label or be labelled.
    for (QWidget *control : formWidget()->findChildren<QWidget *>()) {
        if (control == qtWidget(*form->Edit1) || control == qtWidget(*form->Label1))
            continue;
        QVERIFY2(accessible(control)->relations(QAccessible::Label).isEmpty(),
                 qPrintable(control->objectName()));
        QVERIFY2(accessible(control)->relations(QAccessible::Labelled).isEmpty(),
                 qPrintable(control->objectName()));
    }
}

void TestAccessibility::fieldTextAsAScreenReaderReadsItOnTab_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("one digit") << "7";
    QTest::newRow("two digits, as at start") << "20";
    QTest::newRow("three digits") << "207";
    QTest::newRow("words and a space") << "Танков 20";
    QTest::newRow("empty") << "";
}

// Tab selects the whole field as it takes the focus; a screen reader then
// reads the selection and the line at the caret, and speaks that line run of
// attributes by run. Every offset must lie in a run, or the reader drops the
// characters that no run holds.
void TestAccessibility::fieldTextAsAScreenReaderReadsItOnTab()
{
    QFETCH(QString, value);

    auto *field = qobject_cast<QLineEdit *>(qtWidget(*form->Edit1));
    QVERIFY(field);
    field->setText(value);
    formWidget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    QTest::keyClick(window(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), field);

    QAccessibleTextInterface *text = accessible(field)->textInterface();
    QVERIFY(text);
    const int length = int(value.size());
    QCOMPARE(text->characterCount(), length);
    QCOMPARE(text->text(0, length), value);
    QCOMPARE(text->cursorPosition(), length);
    QCOMPARE(text->selectionCount(), value.isEmpty() ? 0 : 1);
    int start = -1;
    int end = -1;
    if (!value.isEmpty()) {
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, length));
    }
    for (int offset = 0; offset < length; ++offset) {
        QCOMPARE(text->attributes(offset, &start, &end), QString());
        QVERIFY2(
            start <= offset && offset < end,
            qPrintable(
                QStringLiteral("offset %1 lies in no run: %2-%3").arg(offset).arg(start).arg(end)));
    }
    QCOMPARE(textByAttributeRuns(text), value);

    // The line, word and sentence at the caret, which Tab left past the last
    // character; a search that never returns there hangs the editor while
    // the reader waits. An empty field has none of them.
    if (length > 0) {
        for (auto boundary : {QAccessible::LineBoundary, QAccessible::WordBoundary,
                              QAccessible::SentenceBoundary}) {
            text->textAtOffset(length, boundary, &start, &end);
            QVERIFY2(start >= 0 && start < end && end == length,
                     qPrintable(QStringLiteral("unit %1 at the end: %2-%3")
                                    .arg(int(boundary))
                                    .arg(start)
                                    .arg(end)));
        }
        QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end), value);
        QCOMPARE(std::pair(start, end), std::pair(0, length));
    }
}

void TestAccessibility::fieldTextInPartsAndItsValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("part");
    QTest::newRow("all of it") << "12345" << 0 << 5 << "12345";
    QTest::newRow("from inside to inside") << "12345" << 1 << 3 << "23";
    QTest::newRow("from inside to the end") << "12345" << 3 << 5 << "45";
    QTest::newRow("nothing between equal offsets") << "12345" << 2 << 2 << "";
    QTest::newRow("nothing when the ends are swapped") << "12345" << 3 << 1 << "";
    QTest::newRow("a Cyrillic word") << "Танков" << 2 << 4 << "нк";
}

// A screen reader reads a field's value as a whole and its text in parts:
// the word or the character at the caret as the user moves.
void TestAccessibility::fieldTextInPartsAndItsValue()
{
    QFETCH(QString, value);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, part);

    auto *field = qobject_cast<QLineEdit *>(qtWidget(*form->Edit1));
    QVERIFY(field);
    field->setText(value);
    QAccessibleInterface *interface = accessible(field);
    QCOMPARE(interface->text(QAccessible::Value), value);
    QCOMPARE(interface->textInterface()->text(start, end), part);
}

void TestAccessibility::fieldEditedThroughItsInterface_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("after");
    QTest::newRow("delete from inside") << "delete" << 1 << 3 << ""
                                        << "145";
    QTest::newRow("delete to the end") << "delete" << 3 << 5 << ""
                                       << "123";
    QTest::newRow("delete all") << "delete" << 0 << 5 << ""
                                << "";
    QTest::newRow("insert inside") << "insert" << 2 << 2 << "9"
                                   << "129345";
    QTest::newRow("replace inside") << "replace" << 1 << 4 << "0"
                                    << "105";
    QTest::newRow("replace at the start") << "replace" << 0 << 1 << "7"
                                          << "72345";
}

// Braille displays and on-screen keyboards change a field through its
// editable-text interface; only the range named changes.
void TestAccessibility::fieldEditedThroughItsInterface()
{
    QFETCH(QString, edit);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, inserted);
    QFETCH(QString, after);

    auto *field = qobject_cast<QLineEdit *>(qtWidget(*form->Edit1));
    QVERIFY(field);
    field->setText(QStringLiteral("12345"));
    QAccessibleEditableTextInterface *editable = accessible(field)->editableTextInterface();
    QVERIFY(editable);
    if (edit == u"delete")
        editable->deleteText(start, end);
    else if (edit == u"insert")
        editable->insertText(start, inserted);
    else
        editable->replaceText(start, end, inserted);
    QCOMPARE(field->text(), after);
}

void TestAccessibility::childListAgreesWithItsIndex_data()
{
    QTest::addColumn<bool>("errorBoxOpen");
    QTest::newRow("the window alone") << false;
    // The box is a window of its own, though the form owns it; the form's
    // controls are still what they were.
    QTest::newRow("while an error box is open") << true;
}

// The bridge walks the tree by index and asks each node for its index in
// turn; the two must agree, and no listed child may be missing or extra.
void TestAccessibility::childListAgreesWithItsIndex()
{
    QFETCH(bool, errorBoxOpen);

    QAccessibleInterface *window = accessible(formWidget());
    ChildList seen;
    int boxIndex = -1;
    if (errorBoxOpen) {
        const QWidget *boxOwner = nullptr;
        ErrorBoxWatcher boxes;
        boxes.whileOpen = [&](QMessageBox *box) {
            seen = childListOf(window);
            boxIndex = window->indexOfChild(accessible(box));
            boxOwner = box->parentWidget();
        };
        // Even root cannot replace a directory with a file.
        QVERIFY(QDir().mkdir(QStringLiteral("Map.btl")));
        click(form->SpeedButton1);
        QVERIFY(QDir().rmdir(QStringLiteral("Map.btl")));

        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().text, QStringLiteral("I/O error 21."));
        // The form is the box's parent object, so a plain list of the
        // form's children would take the box in.
        QCOMPARE(boxOwner, formWidget());
    } else {
        seen = childListOf(window);
    }

    // In stacking order, the windowed controls last, as they are drawn.
    QStringList expected;
    for (const ListedControl &control : listedWithin({}))
        expected.append(control.object);
    QCOMPARE(expected.size(), 7);
    QCOMPARE(seen.listed, expected);
    QList<int> inTurn;
    for (int i = 0; i < int(expected.size()); ++i)
        inTurn.append(i);
    QCOMPARE(seen.indices, inTurn);
    QVERIFY(seen.nothingPastTheEnds);
    QCOMPARE(boxIndex, -1);
}

void TestAccessibility::pointFindsOnlyAListedControl()
{
    QAccessibleInterface *window = accessible(formWidget());
    // A point on a palette picture finds no child: the picture is not there.
    const QPoint onBrickPicture =
        formWidget()->mapToGlobal(qtWidget(*form->Image3)->geometry().center());
    QCOMPARE(window->childAt(onBrickPicture.x(), onBrickPicture.y()), nullptr);
    const QPoint onMap = formWidget()->mapToGlobal(QPoint(100, 100));
    QAccessibleInterface *found = window->childAt(onMap.x(), onMap.y());
    QVERIFY(found);
    QCOMPARE(found->object(), qtWidget(*form->Image1));
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility.moc"
