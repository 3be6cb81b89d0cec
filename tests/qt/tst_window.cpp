#include "EditorFixture.h"
#include "ErrorBoxWatcher.h"
#include "Pictures.h"
#include "TApplication.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QXmlStreamReader>
#include <QtTest>

#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QImage asStored(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// A picture as an image keeps it: every pixel opaque.
PixelImage asStored(PixelImage picture)
{
    for (Pixel &pixel : picture.pixels)
        pixel |= 0xff000000u;
    return picture;
}

QString platformClassOf(const TComponent &component)
{
    if (dynamic_cast<const TImage *>(&component))
        return "TImage";
    if (dynamic_cast<const TRadioButton *>(&component))
        return "TRadioButton";
    if (dynamic_cast<const TSpeedButton *>(&component))
        return "TSpeedButton";
    if (dynamic_cast<const TEdit *>(&component))
        return "TEdit";
    if (dynamic_cast<const TLabel *>(&component))
        return "TLabel";
    return "another class";
}

// The keyboard order that the stored layout gives, as the Windows build reads
// it too: its tab stops in order.
QStringList storedTabStops()
{
    QFile ui(QStringLiteral(UNIT1_UI));
    if (!ui.open(QIODevice::ReadOnly))
        return {};
    QStringList stops;
    QXmlStreamReader xml(&ui);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("tabstop"))
            stops << xml.readElementText();
    }
    return stops;
}

} // namespace

class TestWindow : public EditorFixture
{
    Q_OBJECT

private slots:
    void windowSettings();
    void controlsKeepTheirStoredSettings_data();
    void controlsKeepTheirStoredSettings();
    void controlsStackInStoredOrderWithWindowedControlsOnTop();
    void pressReachesTopmostControlUnderIt_data();
    void pressReachesTopmostControlUnderIt();
    void startsWithResetMapAndDefaultControls();
    void picturesStayCrispOnDenserScreens_data();
    void picturesStayCrispOnDenserScreens();

    void saveAfterStartWritesDefaultMap();
    void saveTakesTextBeingEditedAndLeavesFocus();
    void failedSaveShowsOneErrorBoxAndEditorGoesOn();
    void errorBoxShowsAtTheOpenFileLimit();

    void radioButtonRaisesClickOnlyWhenItChecks_data();
    void radioButtonRaisesClickOnlyWhenItChecks();
    void tabMovesBetweenCheckedRadioButtonAndEdit_data();
    void tabMovesBetweenCheckedRadioButtonAndEdit();
    void focusStartsAndTabsInTheStoredTabOrder();

    void closesAtOnceWithoutAsking();
};

void TestWindow::windowSettings()
{
    QWidget *window = formWidget();
    QCOMPARE(window->objectName(), QStringLiteral("Form1"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Editor"));
    QCOMPARE(window->pos(), QPoint(192, 114));
    QCOMPARE(window->size(), QSize(583, 504));
    QCOMPARE(window->minimumSize(), window->size());
    QCOMPARE(window->maximumSize(), window->size());

    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    QVERIFY(window->autoFillBackground());
    QCOMPARE(window->backgroundRole(), QPalette::Button);
    QVERIFY(!window->windowIcon().isNull());

    // The designed font where it exists; otherwise a sans face that can
    // write the Russian label, at the designed 11 pixels.
    const QFontInfo font(window->font());
    QCOMPARE(font.pixelSize(), 11);
    if (!QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))) {
        QVERIFY2(QFontDatabase::writingSystems(font.family()).contains(QFontDatabase::Cyrillic),
                 qPrintable(font.family()));
    }
}

void TestWindow::controlsKeepTheirStoredSettings_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("accessibleName");

    const auto image = [](const char *name, QRect geometry, const char *picture,
                          bool transparent = false, const char *accessibleName = "") {
        QTest::newRow(name) << name << "TImage" << geometry << picture << transparent << ""
                            << accessibleName;
    };
    image("Image1", QRect(0, 0, 500, 500), "MapBackground", false, "Map");
    image("Image2", QRect(536, 16, 25, 25), "WhiteBlock");
    image("Image3", QRect(536, 56, 25, 25), "Brick");
    image("Image4", QRect(536, 96, 25, 25), "Crate");
    image("Image5", QRect(536, 136, 25, 25), "Water");
    image("Image6", QRect(536, 176, 25, 25), "StoneBlock");
    image("Image7", QRect(536, 216, 25, 25), "Empty");
    image("Image8", QRect(504, 256, 25, 25), "Flag", true, "Flag");
    image("Image9", QRect(504, 288, 25, 25), "Tank", true, "Tank");

    const char *tiles[] = {"White block", "Brick", "Crate", "Water", "Stone block", "Empty"};
    for (int i = 0; i < 6; ++i) {
        const QByteArray name = "RadioButton" + QByteArray::number(i + 1);
        QTest::newRow(name) << QString(name) << "TRadioButton" << QRect(512, 16 + 40 * i, 17, 17)
                            << "" << false << "" << tiles[i];
    }
    QTest::newRow("SpeedButton1") << "SpeedButton1"
                                  << "TSpeedButton" << QRect(512, 472, 65, 25) << "" << false
                                  << "Save"
                                  << "";
    QTest::newRow("Edit1") << "Edit1"
                           << "TEdit" << QRect(512, 360, 65, 21) << "" << false << "20"
                           << "";
    // The label fits its text, whose width depends on the font found.
    QTest::newRow("Label1") << "Label1"
                            << "TLabel" << QRect(512, 344, 0, 13) << "" << false << "Танков:"
                            << "";
}

void TestWindow::controlsKeepTheirStoredSettings()
{
    QFETCH(QString, control);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, picture);
    QFETCH(bool, transparent);
    QFETCH(QString, text);
    QFETCH(QString, accessibleName);

    auto *controlOfForm = component<TControl>(control);
    QVERIFY(controlOfForm);
    QCOMPARE(platformClassOf(*controlOfForm), className);
    // Tests and screen readers find the widget by the control's name.
    auto *widget = formWidget()->findChild<QWidget *>(control);
    QCOMPARE(widget, qtWidget(*controlOfForm));
    QCOMPARE(widget->accessibleName(), accessibleName);

    if (qobject_cast<QLabel *>(widget)) {
        QCOMPARE(widget->pos(), geometry.topLeft());
        QCOMPARE(widget->height(), geometry.height());
        QVERIFY(widget->width() >= widget->fontMetrics().horizontalAdvance(text));
    } else {
        QCOMPARE(widget->geometry(), geometry);
    }

    if (auto *image = dynamic_cast<TImage *>(controlOfForm)) {
        const PixelImage expected = builtInPicture(picture.toStdString());
        QVERIFY(!expected.isNull());
        QVERIFY(image->Picture()->Image() == asStored(expected));
        QCOMPARE(image->Transparent(), transparent);
        QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        QCOMPARE(button->text(), text);
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        QCOMPARE(edit->text(), text);
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(label->text(), text);
    }
}

void TestWindow::controlsStackInStoredOrderWithWindowedControlsOnTop()
{
    QStringList stacking;
    for (QObject *child : formWidget()->children()) {
        if (child->isWidgetType())
            stacking.append(child->objectName());
    }
    const QStringList expected = {"Image1",       "Image2",       "Image3",       "Image4",
                                  "Image5",       "Image6",       "Image7",       "SpeedButton1",
                                  "Label1",       "Image8",       "Image9",       "RadioButton1",
                                  "RadioButton2", "RadioButton3", "RadioButton4", "RadioButton5",
                                  "RadioButton6", "Edit1"};
    QCOMPARE(stacking, expected);
    QVERIFY(component<TXPManifest>(QStringLiteral("XPManifest1")));
}

// The shared rule names the control a press reaches; Qt's own routing must
// find the same widget there. The flag is moved first where a row says, to
// make it overlap another control.
void TestWindow::pressReachesTopmostControlUnderIt_data()
{
    QTest::addColumn<QPoint>("flagAt");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QString>("expected");
    const QPoint stays(504, 256);
    QTest::newRow("the map") << stays << QPoint(5, 5) << "Image1";
    QTest::newRow("a palette picture") << stays << QPoint(540, 20) << "Image2";
    QTest::newRow("a radio button") << stays << QPoint(515, 20) << "RadioButton1";
    QTest::newRow("the label") << stays << QPoint(520, 350) << "Label1";
    QTest::newRow("the button") << stays << QPoint(520, 480) << "SpeedButton1";
    QTest::newRow("bare form") << stays << QPoint(503, 5) << "";
    QTest::newRow("the tank over the flag") << QPoint(504, 288) << QPoint(510, 292) << "Image9";
    QTest::newRow("the flag over the button") << QPoint(525, 475) << QPoint(530, 480) << "Image8";
    QTest::newRow("the flag's white corner over the label")
        << QPoint(525, 350) << QPoint(526, 352) << "Image8";
    QTest::newRow("the field over the flag") << QPoint(512, 360) << QPoint(520, 365) << "Edit1";
}

void TestWindow::pressReachesTopmostControlUnderIt()
{
    QFETCH(QPoint, flagAt);
    QFETCH(QPoint, press);
    QFETCH(QString, expected);
    form->Image8->setLeft(flagAt.x());
    form->Image8->setTop(flagAt.y());

    const TControl *reached = form->ControlAt(press.x(), press.y());
    QCOMPARE(reached ? QString::fromStdString(reached->Name()) : QString(), expected);
    const QWidget *underPointer = formWidget()->childAt(press);
    QCOMPARE(underPointer ? underPointer->objectName() : QString(), expected);
}

void TestWindow::startsWithResetMapAndDefaultControls()
{
    // A model left dirty before the window exists shows that creating the
    // window resets it.
    Map.selectTile(Tile::Water);
    Map.setCell(3, 4);
    TForm1 fresh;

    QCOMPARE(Map.cells(), MapGrid{});
    QCOMPARE(Map.currentTile(), Tile::WhiteBlock);
    const QList<TRadioButton *> radioButtons = {fresh.RadioButton1, fresh.RadioButton2,
                                                fresh.RadioButton3, fresh.RadioButton4,
                                                fresh.RadioButton5, fresh.RadioButton6};
    for (TRadioButton *radioButton : radioButtons)
        QCOMPARE(radioButton->Checked(), radioButton == fresh.RadioButton1);
    QCOMPARE(fresh.Edit1->Text(), "20");
    QCOMPARE(QPoint(fresh.Image9->Left(), fresh.Image9->Top()), QPoint(504, 288));
    QCOMPARE(QPoint(fresh.Image8->Left(), fresh.Image8->Top()), QPoint(504, 256));
}

// Run once as it is and once with QT_SCALE_FACTOR=2: the pictures keep their
// logical size, and each picture pixel becomes a block of one colour.
void TestWindow::picturesStayCrispOnDenserScreens_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("part");
    QTest::newRow("a corner of the map") << "Image1" << QRect(0, 0, 60, 60);
    QTest::newRow("the brick in the palette") << "Image3" << QRect(0, 0, 25, 25);
}

void TestWindow::picturesStayCrispOnDenserScreens()
{
    QFETCH(QString, control);
    QFETCH(QRect, part);
    auto *image = component<TImage>(control);
    QVERIFY(image);
    QWidget *widget = qtWidget(*image);
    const QImage picture = qtImage(image->Picture()->Image()).copy(part);
    QCOMPARE(widget->size(), qtImage(image->Picture()->Image()).size());

    const QPixmap grabbed = widget->grab(part);
    const qreal ratio = grabbed.devicePixelRatio();
    QCOMPARE(ratio, formWidget()->devicePixelRatioF());
    const QImage shown = asStored(grabbed.toImage());
    QCOMPARE(shown.size(), part.size() * ratio);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb expected = picture.pixel(int(x / ratio), int(y / ratio));
            QVERIFY2(shown.pixel(x, y) == expected,
                     qPrintable(QStringLiteral("device pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void TestWindow::saveAfterStartWritesDefaultMap()
{
    click(form->SpeedButton1);
    QCOMPARE(readMapFile(), QByteArray("20\r\n20\r\n11\r\n"));
}

void TestWindow::saveTakesTextBeingEditedAndLeavesFocus()
{
    formWidget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    click(form->Edit1);
    QCOMPARE(QApplication::focusWidget(), qtWidget(*form->Edit1));
    QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(qtWidget(*form->Edit1), QStringLiteral("5"));

    click(form->SpeedButton1);

    QCOMPARE(QApplication::focusWidget(), qtWidget(*form->Edit1));
    QCOMPARE(readMapFile(), QByteArray("5\r\n20\r\n11\r\n"));
}

void TestWindow::failedSaveShowsOneErrorBoxAndEditorGoesOn()
{
    // Even root cannot replace a directory with a file.
    QVERIFY(QDir().mkdir(QStringLiteral("Map.btl")));
    ErrorBoxWatcher boxes;

    click(form->SpeedButton1);

    QCOMPARE(boxes.shown.size(), 1);
    const ErrorBoxWatcher::Box box = boxes.shown.first();
    // The caption is the program file's name: this test program's here, as
    // "tank-map-editor" is the real editor's (tests/e2e/window.sh).
    QCOMPARE(box.caption, QStringLiteral("tst_window"));
    QCOMPARE(box.text, QStringLiteral("I/O error 21."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttonCount, 1);
    QVERIFY(box.modal);

    // The window goes on: the palette still works and a later save succeeds.
    QVERIFY(formWidget()->isVisible());
    QVERIFY(QDir().rmdir(QStringLiteral("Map.btl")));
    click(form->RadioButton2);
    QCOMPARE(Map.currentTile(), Tile::Brick);
    click(form->SpeedButton1);
    QCOMPARE(readMapFile(), QByteArray("20\r\n20\r\n11\r\n"));
    QCOMPARE(boxes.shown.size(), 1);
}

namespace {

// Closes each message box only once it has been painted, for drawing is what
// needs descriptors of its own; a box that cannot draw never closes.
class CloseBoxWhenPainted : public QObject
{
public:
    CloseBoxWhenPainted() { qApp->installEventFilter(this); }
    ~CloseBoxWhenPainted() override { qApp->removeEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        // One box may take the address of the one before, so the mark is
        // on the box itself.
        if (box && event->type() == QEvent::Paint && !box->property("closing").toBool()) {
            box->setProperty("closing", true);
            texts.append(box->text());
            QTimer::singleShot(0, box, [box] { box->buttons().constFirst()->click(); });
        }
        return false;
    }
};

} // namespace

void TestWindow::errorBoxShowsAtTheOpenFileLimit()
{
#ifdef TANK_SANITIZE
    // UBSan's vptr check probes memory through a pipe of its own. At the limit
    // it cannot make one and reports a false type mismatch wherever its small
    // cache misses, so this runs in the plain build only.
    QSKIP("UBSan's vptr check needs descriptors that the open-file limit denies");
#endif
    CloseBoxWhenPainted boxes;
    // A box for another failure first: the one at the limit must not count on
    // anything the first left behind, such as the descriptor it was given.
    QVERIFY(QDir().mkdir(QStringLiteral("Map.btl")));
    click(form->SpeedButton1);
    QVERIFY(QDir().rmdir(QStringLiteral("Map.btl")));

    // Every descriptor below the lowest free one is in use, so with the limit
    // there the save's own open fails, and so would the box's if it had none.
    const int lowestFree = open("/dev/null", O_RDONLY | O_CLOEXEC);
    QVERIFY(lowestFree >= 0);
    close(lowestFree);
    rlimit limit{};
    QVERIFY(getrlimit(RLIMIT_NOFILE, &limit) == 0);
    const rlim_t usual = limit.rlim_cur;
    limit.rlim_cur = rlim_t(lowestFree);
    QVERIFY(setrlimit(RLIMIT_NOFILE, &limit) == 0);

    click(form->SpeedButton1);

    limit.rlim_cur = usual;
    QVERIFY(setrlimit(RLIMIT_NOFILE, &limit) == 0);
    QCOMPARE(boxes.texts, (QStringList{"I/O error 21.", "Too many open files."}));
    QVERIFY(!QFile::exists(QStringLiteral("Map.btl")));
    click(form->SpeedButton1);
    QCOMPARE(readMapFile(), QByteArray("20\r\n20\r\n11\r\n"));
    QCOMPARE(boxes.texts.size(), 2);
}

void TestWindow::radioButtonRaisesClickOnlyWhenItChecks_data()
{
    QTest::addColumn<QString>("radioButton");
    QTest::addColumn<TileCode>("tile");
    QTest::newRow("first row selects the white block") << "RadioButton1" << Tile::WhiteBlock;
    QTest::newRow("second row selects the brick") << "RadioButton2" << Tile::Brick;
    QTest::newRow("third row selects the crate") << "RadioButton3" << Tile::Crate;
    QTest::newRow("fourth row selects water") << "RadioButton4" << Tile::Water;
    QTest::newRow("fifth row selects the stone block") << "RadioButton5" << Tile::StoneBlock;
    QTest::newRow("sixth row selects empty") << "RadioButton6" << Tile::Empty;
}

void TestWindow::radioButtonRaisesClickOnlyWhenItChecks()
{
    QFETCH(QString, radioButton);
    QFETCH(TileCode, tile);
    auto *button = component<TRadioButton>(radioButton);
    QVERIFY(button);

    // Start from another row, so that the click checks an unchecked button.
    click(button == form->RadioButton6 ? form->RadioButton5 : form->RadioButton6);
    const TileCode before = Map.currentTile();
    click(button);
    QCOMPARE(Map.currentTile(), tile);
    for (const auto &owned : form->Components()) {
        if (auto *other = dynamic_cast<TRadioButton *>(owned.get()))
            QCOMPARE(other->Checked(), other == button);
    }

    // A click on the checked button raises nothing: the tile set behind its
    // back stays.
    Map.selectTile(before);
    click(button);
    QCOMPARE(Map.currentTile(), before);
    QVERIFY(button->Checked());
}

void TestWindow::tabMovesBetweenCheckedRadioButtonAndEdit_data()
{
    QTest::addColumn<QString>("checked");
    QTest::newRow("first row as started") << "RadioButton1";
    QTest::newRow("a middle row") << "RadioButton4";
    QTest::newRow("the last row") << "RadioButton6";
}

void TestWindow::tabMovesBetweenCheckedRadioButtonAndEdit()
{
    QFETCH(QString, checked);
    auto *radioButton = component<TRadioButton>(checked);
    QVERIFY(radioButton);
    formWidget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    click(radioButton);
    QCOMPARE(QApplication::focusWidget(), qtWidget(*radioButton));

    QWidget *edit = qtWidget(*form->Edit1);
    const QList<QWidget *> forward = {edit, qtWidget(*radioButton), edit};
    for (QWidget *expected : forward) {
        QTest::keyClick(window(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
    QTest::keyClick(window(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), qtWidget(*radioButton));
    QCOMPARE(qtWidget(*form->SpeedButton1)->focusPolicy(), Qt::NoFocus);
}

// Qt's focus chain holds the stored tab order, and Tab stops at the checked
// radio button of the palette and the field; the window opens with the focus
// on the first of them. The Windows build checks its window against the same
// stored order.
void TestWindow::focusStartsAndTabsInTheStoredTabOrder()
{
    const QStringList stored = storedTabStops();
    QVERIFY2(stored.size() > 2, UNIT1_UI " lists no tab order");
    QStringList expectedStops;
    for (const QString &name : stored) {
        const auto *radioButton = component<TRadioButton>(name);
        if (!radioButton || radioButton->Checked())
            expectedStops << name;
    }

    QStringList chain, stops;
    for (QWidget *widget = formWidget()->nextInFocusChain(); widget != formWidget();
         widget = widget->nextInFocusChain()) {
        if (stored.contains(widget->objectName()))
            chain << widget->objectName();
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(formWidget()))
            stops << widget->objectName();
    }
    QCOMPARE(chain, stored);
    QCOMPARE(stops, expectedStops);

    formWidget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), expectedStops.first());
}

void TestWindow::closesAtOnceWithoutAsking()
{
    ErrorBoxWatcher boxes;
    Map.setCell(2, 2);
    QVERIFY(formWidget()->close());
    QVERIFY(!formWidget()->isVisible());
    QVERIFY(boxes.shown.isEmpty());
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TestWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window.moc"
