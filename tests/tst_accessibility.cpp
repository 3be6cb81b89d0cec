/*
 * Checks what Qt's accessibility layer reports for the form's window: the role and name of its
 * controls, the relation between label and field, and the window's list of children. A new TForm1
 * is shown before each test function or data row and destroyed after it, so no test sees another's
 * form. The tests go from the widgets behind the form to their accessible interfaces and compare
 * the answers. The palette pictures are the special case: each has an interface of its own, yet
 * the window must not list it as a child.
 */
#include "QtBackend.h"
#include "TApplication.h"
#include "Unit1.h"

#include <QAccessible>
#include <QtTest>

#include <memory>

namespace {

// Qt keeps the interface in its own cache, so callers must not delete it. The result is null when
// Qt has no interface for the object.
QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The objects that a relation of the given kind points at.
QObjectList related(QAccessibleInterface *from, QAccessible::Relation kind)
{
    QObjectList objects;
    // The flag is tested here as well, so the result holds just this kind even if an interface
    // returns other relations too.
    for (const auto &[target, relation] : from->relations(kind)) {
        if (relation & kind)
            objects.append(target->object());
    }
    return objects;
}

} // namespace

// The window as a screen reader meets it through Qt's accessibility layer,
// which the AT-SPI bridge hands on unchanged.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowIsAFrameNamedByItsCaption();
    void controlsAsAScreenReaderSeesThem_data();
    void controlsAsAScreenReaderSeesThem();
    void fieldIsLabelledByTheLabel();
    void childListAgreesWithItsIndex();

private:
    // Dereferences form, so it may be called only between init() and cleanup().
    QWidget *window() const { return qtWindow(*form); }

    std::unique_ptr<TForm1> form;
};

void TestAccessibility::init()
{
    form = std::make_unique<TForm1>();
    form->Show();
    // childAt() and mapToGlobal() work in screen coordinates, so the window has to be really shown
    // before a test starts.
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

void TestAccessibility::cleanup()
{
    form.reset();
}

void TestAccessibility::windowIsAFrameNamedByItsCaption()
{
    QAccessibleInterface *frame = accessible(window());
    QVERIFY(frame);
    QCOMPARE(frame->role(), QAccessible::Window);
    QCOMPARE(frame->text(QAccessible::Name), QStringLiteral("Editor"));
    QCOMPARE(frame->parent()->role(), QAccessible::Application);
}

// One row per control, which the test looks up by object name. The column listed says whether the
// window counts the control among its children; role and name are checked either way.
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
    // The buttons count from 1 and the array from 0: i = 1 pairs RadioButton2 with "Brick".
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

    auto *widget = window()->findChild<QWidget *>(control);
    QVERIFY(widget);
    QAccessibleInterface *frame = accessible(window());
    QAccessibleInterface *iface = accessible(widget);
    QVERIFY(iface);
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);

    // The list is built through child() and then set against indexOfChild(), since both must give
    // the same answer. For a palette picture that means absent from the list and a negative index.
    QObjectList children;
    for (int i = 0; i < frame->childCount(); ++i)
        children.append(frame->child(i)->object());
    QCOMPARE(children.contains(widget), listed);
    QCOMPARE(frame->indexOfChild(iface) >= 0, listed);
    if (listed)
        QCOMPARE(iface->parent(), frame);
}

void TestAccessibility::fieldIsLabelledByTheLabel()
{
    QWidget *edit = qtWidget(*form->Edit1);
    QWidget *labelWidget = qtWidget(*form->Label1);
    QAccessibleInterface *field = accessible(edit);
    QAccessibleInterface *label = accessible(labelWidget);
    // The flag tells what the target is to the object asked: the field's Label target is the
    // label, the label's Labelled target is the field. Comparing whole lists also rules out a
    // second target.
    QCOMPARE(related(field, QAccessible::Label), QObjectList{labelWidget});
    QCOMPARE(related(label, QAccessible::Labelled), QObjectList{edit});
    // Nothing else on the form claims to label or be labelled.
    for (QWidget *control : window()->findChildren<QWidget *>()) {
        if (control == edit || control == labelWidget)
            continue;
        QVERIFY2(accessible(control)->relations(QAccessible::Label).isEmpty(),
                 qPrintable(control->objectName()));
        QVERIFY2(accessible(control)->relations(QAccessible::Labelled).isEmpty(),
                 qPrintable(control->objectName()));
    }
}

// The bridge walks the tree by index and asks each node for its index in
// turn; the two must agree, and no listed child may be missing.
void TestAccessibility::childListAgreesWithItsIndex()
{
    QAccessibleInterface *frame = accessible(window());
    QStringList listed;
    for (int i = 0; i < frame->childCount(); ++i) {
        QAccessibleInterface *child = frame->child(i);
        QVERIFY(child);
        QCOMPARE(frame->indexOfChild(child), i);
        listed.append(child->object()->objectName());
    }
    // In stacking order, the windowed controls last, as they are drawn.
    const QStringList expected = {"Image1",       "SpeedButton1", "Label1",       "Image8",
                                  "Image9",       "RadioButton1", "RadioButton2", "RadioButton3",
                                  "RadioButton4", "RadioButton5", "RadioButton6", "Edit1"};
    // Image2 to Image7 are absent, so the valid indexes run from 0 to 11 without gaps for the
    // pictures.
    QCOMPARE(listed, expected);
    // An index just past the end or below zero must give null.
    QCOMPARE(frame->child(frame->childCount()), nullptr);
    QCOMPARE(frame->child(-1), nullptr);

    // A point on a palette picture finds no child: the picture is not there.
    const QPoint onBrickPicture =
        window()->mapToGlobal(qtWidget(*form->Image3)->geometry().center());
    QCOMPARE(frame->childAt(onBrickPicture.x(), onBrickPicture.y()), nullptr);
    const QPoint onMap = window()->mapToGlobal(QPoint(100, 100));
    QAccessibleInterface *found = frame->childAt(onMap.x(), onMap.y());
    QVERIFY(found);
    QCOMPARE(found->object(), qtWidget(*form->Image1));
}

int main(int argc, char *argv[])
{
    // The application object has to exist before init() makes the first form, because Qt cannot
    // create widgets without one.
    TApplication application(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility.moc"
