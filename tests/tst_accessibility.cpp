#include "EditorFixture.h"
#include "ErrorBoxWatcher.h"
#include "TApplication.h"

#include <QAccessible>
#include <QDir>
#include <QtTest>

namespace {

QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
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
    // Object names; an object without one by its class, as a message box.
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
        list.listed.append(object->objectName().isEmpty()
                               ? QString::fromLatin1(object->metaObject()->className())
                               : object->objectName());
        list.indices.append(window->indexOfChild(child));
    }
    list.nothingPastTheEnds = !window->child(window->childCount()) && !window->child(-1);
    return list;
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

    QTest::newRow("the map") << "Image1" << true << QAccessible::Graphic << "Map";
    QTest::newRow("the flag marker") << "Image8" << true << QAccessible::Graphic << "Flag";
    QTest::newRow("the tank marker") << "Image9" << true << QAccessible::Graphic << "Tank";
    QTest::newRow("Save") << "SpeedButton1" << true << QAccessible::Button << "Save";
    QTest::newRow("the label") << "Label1" << true << QAccessible::StaticText << "Танков:";
    QTest::newRow("the field, named by its label")
        << "Edit1" << true << QAccessible::EditableText << "Танков:";

    const char *tiles[] = {"White block", "Brick", "Crate", "Water", "Stone block", "Empty"};
    for (int i = 0; i < 6; ++i) {
        const QString button = QStringLiteral("RadioButton%1").arg(i + 1);
        QTest::newRow(qPrintable(button))
            << button << true << QAccessible::RadioButton << QString(tiles[i]);
    }
    // Each palette picture repeats what its radio button says, so a screen
    // reader would read every tile twice.
    for (int image = 2; image <= 7; ++image) {
        const QString picture = QStringLiteral("Image%1").arg(image);
        QTest::newRow(qPrintable(picture + " is decoration"))
            << picture << false << QAccessible::Graphic << QString();
    }
}

void TestAccessibility::controlsAsAScreenReaderSeesThem()
{
    QFETCH(QString, control);
    QFETCH(bool, listed);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);

    auto *widget = formWidget()->findChild<QWidget *>(control);
    QVERIFY(widget);
    QAccessibleInterface *window = accessible(formWidget());
    QAccessibleInterface *iface = accessible(widget);
    QVERIFY(iface);
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);

    QObjectList children;
    for (int i = 0; i < window->childCount(); ++i)
        children.append(window->child(i)->object());
    QCOMPARE(children.contains(widget), listed);
    QCOMPARE(window->indexOfChild(iface) >= 0, listed);
    if (listed)
        QCOMPARE(iface->parent(), window);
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
    const QStringList expected = {"Image1",       "SpeedButton1", "Label1",       "Image8",
                                  "Image9",       "RadioButton1", "RadioButton2", "RadioButton3",
                                  "RadioButton4", "RadioButton5", "RadioButton6", "Edit1"};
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
    const QPoint onBrickPicture = formWidget()->mapToGlobal(qtWidget(*form->Image3)->geometry().center());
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
