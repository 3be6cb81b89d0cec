/*
 * Drives the form and control classes through Qt events and checks what comes out: handler calls,
 * error boxes, repaints, text, sizes and accessibility. A GUI test builds a local form, adds
 * controls to it, sets their handlers and, where it needs a window, settles the form, shows it and
 * waits before sending input. Mouse input goes to the form's window in window coordinates, not to
 * a control, so the choice of receiving control is tested too. Handlers write into counters or
 * lists that the checks read afterwards. Slots ending in _data supply rows, and QtTest runs the
 * matching test once per row, each time with fresh forms.
 */
#include "EInOutError.h"
#include "ErrorBoxWatcher.h"
#include "NamedPictures.h"
#include "PaintSpy.h"
#include "QtBackend.h"
#include "TApplication.h"
#include "TBitmap.h"
#include "TEdit.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TRadioButton.h"
#include "TSpeedButton.h"

#include <QAccessible>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPainter>
#include <QtTest>

#include <cerrno>
#include <memory>
#include <stdexcept>

namespace {

// A form of the test's own, with no stored layout: the test creates its
// controls and then settles the form as a layout would.
class TestForm : public TForm
{
public:
    explicit TestForm(int width, int height) : TForm("TestForm")
    {
        setCaption("Test");
        setClientSize(width, height);
    }
    // Handlers for events raised by loading, such as OnCreate, must be set before this call.
    void settle() { Loaded(); }
    QWidget *widget() const { return qtWindow(*this); }
    // Null until the widget has a native window, so the tests ask for it only after Show().
    QWindow *window() const { return widget()->windowHandle(); }

    // Creates the control as a component of this form and places it in the form's client
    // coordinates. No test deletes the result.
    template <class Control> Control *add(const char *name, QRect geometry)
    {
        auto *control = CreateComponent<Control>(name);
        control->SetBounds(geometry.x(), geometry.y(), geometry.width(), geometry.height());
        return control;
    }
};

// One control of each kind the platform has, by the name a table gives it.
TControl *addControlOfKind(TestForm &host, const QString &kind)
{
    const QRect place(10, 10, 40, 20);
    if (kind == "image")
        return host.add<TImage>("Control", place);
    if (kind == "label")
        return host.add<TLabel>("Control", place);
    if (kind == "speed button")
        return host.add<TSpeedButton>("Control", place);
    if (kind == "radio button")
        return host.add<TRadioButton>("Control", place);
    // The fallback serves the "edit" rows, and a misspelt kind would also end up here as an edit
    // field without any failure.
    return host.add<TEdit>("Control", place);
}

// One movement as the handler saw it: the position is relative to the receiving image's top left
// corner, not to the window.
struct MoveRecord
{
    QString receiver;
    TShiftState shift;
    QPoint position;
};

// Two overlapping images on a form; every movement they receive is written
// down with its receiver.
class RoutingFixture
{
public:
    // The lower image is added first, so the later one lies on top of it. They share the square
    // from (60, 60) to (109, 109), and the rows pick points inside and outside it.
    RoutingFixture()
    {
        lower = addImage("lower", QRect(10, 10, 100, 100));
        upper = addImage("upper", QRect(60, 60, 100, 100));
        host.settle();
        host.Show();
    }

    TestForm host{300, 200};
    TImage *lower;
    TImage *upper;
    QList<MoveRecord> moves;

private:
    TImage *addImage(const char *name, const QRect &geometry)
    {
        auto *image = host.add<TImage>(name, geometry);
        // The handler keeps this fixture's address, so the fixture must stay where it was built
        // while its form can raise events.
        image->OnMouseMove = [this](TObject *Sender, TShiftState Shift, int X, int Y) {
            // The cast holds because this handler is set on images alone.
            const auto *receiver = static_cast<TImage *>(Sender);
            moves.append({QString::fromStdString(receiver->Name()), Shift, QPoint(X, Y)});
        };
        return image;
    }
};

// QColor::rgb() gives a fully opaque value, so each pixel of the result has full alpha.
PixelImage filled(QSize size, QColor colour)
{
    return PixelImage(size.width(), size.height(), colour.rgb());
}

} // namespace

// Lets QtTest store a TShiftState in a data column and fetch it again. It has to stand at global
// scope, ahead of the first use as a column type.
Q_DECLARE_METATYPE(TShiftState)

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void fileErrorTextFollowsSystemErrorNumber_data();
    void fileErrorTextFollowsSystemErrorNumber();
    void exceptionFromHandlerShowsOneErrorBoxAndLoopGoesOn_data();
    void exceptionFromHandlerShowsOneErrorBoxAndLoopGoesOn();
    void everyControlsEventStopsAnExceptionAtTheErrorBox_data();
    void everyControlsEventStopsAnExceptionAtTheErrorBox();

    void speedButtonClicksOnLeftPressAndReleaseOverIt_data();
    void speedButtonClicksOnLeftPressAndReleaseOverIt();

    void pointerGoesToTopmostImageAndStaysWithIt_data();
    void pointerGoesToTopmostImageAndStaysWithIt();

    void drawingRepaintsOnlyTheChangedRect();
    void transparentImageKeysOutBottomLeftColour_data();
    void transparentImageKeysOutBottomLeftColour();

    void editNeverHoldsLineBreaks_data();
    void editNeverHoldsLineBreaks();
    void labelFitsItsCaption_data();
    void labelFitsItsCaption();

    void screenReadersSkipOnlyPicturesWithNoName_data();
    void screenReadersSkipOnlyPicturesWithNoName();
};

// QtTest calls this after each data row, also when a failed check has left the test early between
// a press and its release. It lets go of both buttons on the top-level windows that still exist,
// so that a held button does not carry over into the next row.
void TestPlatform::cleanup()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
            QTest::mouseRelease(window, button, {}, QPoint(1, 1));
    }
}

void TestPlatform::fileErrorTextFollowsSystemErrorNumber_data()
{
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<QString>("text");
    QTest::newRow("ENOENT") << ENOENT << "File not found";
    QTest::newRow("ENOTDIR") << ENOTDIR << "Invalid filename";
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "Invalid filename";
    QTest::newRow("EMFILE") << EMFILE << "Too many open files";
    QTest::newRow("ENFILE") << ENFILE << "Too many open files";
    QTest::newRow("EACCES") << EACCES << "File access denied";
    QTest::newRow("EPERM") << EPERM << "File access denied";
    QTest::newRow("EROFS") << EROFS << "File access denied";
    // Codes without a text of their own fall back to the number itself. The numbers are written
    // out as Linux defines them, so these rows depend on the platform's errno values.
    QTest::newRow("ENOSPC") << ENOSPC << "I/O error 28";
    QTest::newRow("EISDIR") << EISDIR << "I/O error 21";
    QTest::newRow("EIO") << EIO << "I/O error 5";
}

void TestPlatform::fileErrorTextFollowsSystemErrorNumber()
{
    QFETCH(int, errorCode);
    QFETCH(QString, text);
    const EInOutError error(errorCode);
    QCOMPARE(QString::fromStdString(error.what()), text);
    // The original code must survive even where several share one text: EMFILE and ENFILE read the
    // same but stay distinguishable here.
    QCOMPARE(error.ErrorCode, errorCode);
}

void TestPlatform::exceptionFromHandlerShowsOneErrorBoxAndLoopGoesOn_data()
{
    // The kind selects what the handler throws: 0 a std::runtime_error, 1 an EInOutError, any
    // other value a plain int. The int has no message to show, hence the fixed text. The box adds
    // a full stop, so "Boom" is expected as "Boom.".
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("standard exception") << 0 << "Boom.";
    QTest::newRow("file error") << 1 << "File access denied.";
    QTest::newRow("not an exception class") << 2 << "Unknown exception.";
}

void TestPlatform::exceptionFromHandlerShowsOneErrorBoxAndLoopGoesOn()
{
    QFETCH(int, kind);
    QFETCH(QString, text);

    TestForm host(200, 100);
    auto *button = host.add<TSpeedButton>("SpeedButton1", QRect(20, 20, 65, 25));
    int clicks = 0;
    button->OnClick = [&](TObject *) {
        // Counted before the throw, because every path below leaves by exception and nothing after
        // it would run.
        ++clicks;
        if (kind == 0)
            throw std::runtime_error("Boom");
        if (kind == 1)
            throw EInOutError(EACCES);
        throw 42;
    };
    host.settle();
    host.Show();
    QVERIFY(QTest::qWaitForWindowExposed(host.window()));

    // In place before the click so that it sees the box open. Its list keeps growing, so the sizes
    // below are running totals: 1 after the first click, 2 after the second.
    ErrorBoxWatcher boxes;
    QTest::mouseClick(host.window(), Qt::LeftButton, {}, QPoint(50, 30));
    QCOMPARE(boxes.shown.size(), 1);
    const ErrorBoxWatcher::Box box = boxes.shown.first();
    // The caption is the program file's name: this test program's here, as
    // "tank-map-editor" is the real editor's (tests/e2e/window.sh).
    QCOMPARE(box.caption, QStringLiteral("tst_platform"));
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.buttonCount, 1);
    QVERIFY(box.modal);

    // The loop carried on: the next click reaches the handler again.
    QTest::mouseClick(host.window(), Qt::LeftButton, {}, QPoint(50, 30));
    QCOMPARE(clicks, 2);
    QCOMPARE(boxes.shown.size(), 2);
}

// Each kind of control raises its own event, so each must raise it inside
// the guard; one that emitted outside would let the exception into Qt's loop,
// or, for the form's create event, out of the form's constructor.
void TestPlatform::everyControlsEventStopsAnExceptionAtTheErrorBox_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("image: mouse move") << "image";
    QTest::newRow("radio button: click") << "radio button";
    QTest::newRow("speed button: click") << "speed button";
    QTest::newRow("form: create") << "form";
}

void TestPlatform::everyControlsEventStopsAnExceptionAtTheErrorBox()
{
    QFETCH(QString, control);

    // Created ahead of the form's settling, since the create event already fails there, before any
    // pointer input.
    ErrorBoxWatcher boxes;
    TestForm host(200, 100);
    const QRect place(20, 20, 40, 25);
    // A moving pointer raises several events; the first one fails.
    int raised = 0;
    const auto fail = [&raised](TObject *) {
        // Throws on the first call only but goes on counting. A second throw would open another
        // box and break the check for exactly one.
        if (raised++ == 0)
            throw EInOutError(ENOSPC);
    };
    if (control == "form") {
        // Raised once the layout is loaded, as a stored form's is, before
        // the pointer moves; the pointer raises nothing more.
        host.OnCreate = fail;
    } else if (control == "image") {
        // OnMouseMove passes more arguments than the shared handler takes, so this wrapper
        // forwards the sender and drops the rest.
        host.add<TImage>("Image1", place)->OnMouseMove = [&fail](TObject *Sender, TShiftState, int,
                                                                 int) {
            fail(Sender);
        };
    } else if (control == "radio button") {
        host.add<TRadioButton>("RadioButton1", place)->OnClick = fail;
    } else {
        host.add<TSpeedButton>("SpeedButton1", place)->OnClick = fail;
    }
    host.settle();
    // Checked before the form is shown, which proves that loading raised the event and that the
    // exception did not escape from settle().
    if (control == "form")
        QCOMPARE(raised, 1);
    host.Show();
    QVERIFY(QTest::qWaitForWindowExposed(host.window()));

    // One gesture serves all the controls: both points lie inside the 40 by 25 rectangle at (20,
    // 20), so it is a click for the buttons and a movement for the image.
    QTest::mousePress(host.window(), Qt::LeftButton, {}, QPoint(30, 30));
    QTest::mouseMove(host.window(), QPoint(31, 31));
    QTest::mouseRelease(host.window(), Qt::LeftButton, {}, QPoint(31, 31));

    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown.first().text, QString("I/O error 28."));
}

// The button covers x 20 to 84 and y 20 to 44, and every press is at (50, 30). Releasing at (60,
// 30) is still inside, so it clicks although the pointer has shifted; (150, 80) is outside and
// must not. The right button fails even when released on the spot where it was pressed.
void TestPlatform::speedButtonClicksOnLeftPressAndReleaseOverIt_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left press and release over it") << Qt::LeftButton << QPoint(60, 30) << 1;
    QTest::newRow("released away from it") << Qt::LeftButton << QPoint(150, 80) << 0;
    QTest::newRow("right button") << Qt::RightButton << QPoint(50, 30) << 0;
}

void TestPlatform::speedButtonClicksOnLeftPressAndReleaseOverIt()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, clicks);

    TestForm host(200, 100);
    auto *edit = host.add<TEdit>("Edit1", QRect(20, 60, 65, 21));
    auto *speedButton = host.add<TSpeedButton>("SpeedButton1", QRect(20, 20, 65, 25));
    int clicked = 0;
    speedButton->OnClick = [&](TObject *) {
        ++clicked;
    };
    host.settle();
    host.Show();
    // Waits for activation, not just exposure: Qt reports no focus widget while the application
    // has no active window, and the last check would then fail.
    QVERIFY(QTest::qWaitForWindowActive(host.widget()));
    qtWidget(*edit)->setFocus();

    QTest::mousePress(host.window(), button, {}, QPoint(50, 30));
    QTest::mouseRelease(host.window(), button, {}, releaseAt);

    QCOMPARE(clicked, clicks);
    // Pressing the speed button must leave the keyboard focus in the edit, whether or not the
    // press became a click.
    QCOMPARE(QApplication::focusWidget(), qtWidget(*edit));
}

void TestPlatform::pointerGoesToTopmostImageAndStaysWithIt_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("receiver");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<TShiftState>("shift");

    // The press before the move holds the left button down, so it belongs in the expected shift
    // state of every row that has a receiver.
    const TShiftState left = TShiftStateFlag::ssLeft;
    const Qt::KeyboardModifiers none;
    // Positions are the move point minus the receiver's corner. The upper image starts at (60,
    // 60), so (90, 95) becomes (30, 35).
    QTest::newRow("press where both overlap goes to the upper")
        << QPoint(80, 80) << QPoint(90, 95) << none << "upper" << QPoint(30, 35) << left;
    QTest::newRow("press on the lower alone goes to the lower")
        << QPoint(20, 20) << QPoint(30, 30) << none << "lower" << QPoint(20, 20) << left;
    // The point (100, 100) lies under the upper image, yet the lower one, pressed first, still
    // receives it as (90, 90) from its corner at (10, 10).
    QTest::newRow("grab holds across the upper image")
        << QPoint(20, 20) << QPoint(100, 100) << none << "lower" << QPoint(90, 90) << left;
    // Positions are not clamped to the image: 250 - 10 gives 240 on an image only 100 pixels wide.
    // The next row shows the same below zero, where -30 - 10 gives -40.
    QTest::newRow("grab reports beyond the image's size")
        << QPoint(20, 20) << QPoint(250, 150) << none << "lower" << QPoint(240, 140) << left;
    QTest::newRow("grab reports negative outside the window")
        << QPoint(20, 20) << QPoint(-30, -40) << none << "lower" << QPoint(-40, -50) << left;
    QTest::newRow("modifiers come from the event")
        << QPoint(20, 20) << QPoint(30, 30)
        << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::AltModifier) << "lower" << QPoint(20, 20)
        << (left | TShiftStateFlag::ssShift | TShiftStateFlag::ssAlt);
    // The press hits the bare form, so moving to (80, 80), where both images lie, must reach
    // neither. An empty receiver stands for this outcome.
    QTest::newRow("press outside every image grabs nothing")
        << QPoint(250, 20) << QPoint(80, 80) << none << "" << QPoint() << TShiftState();
}

void TestPlatform::pointerGoesToTopmostImageAndStaysWithIt()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, move);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, receiver);
    QFETCH(QPoint, position);
    QFETCH(TShiftState, shift);

    RoutingFixture fixture;
    QVERIFY(QTest::qWaitForWindowExposed(fixture.host.window()));
    QWindow *window = fixture.host.window();
    QTest::mousePress(window, Qt::LeftButton, {}, press);
    // Discards movements recorded while the form was shown and pressed, so the count below
    // concerns the move and the release alone.
    fixture.moves.clear();
    // The general mouseEvent call is used because QTest::mouseMove takes no keyboard modifiers.
    // NoButton says that the move itself changes no button; the left one stays held.
    QTest::mouseEvent(QTest::MouseMove, window, Qt::NoButton, modifiers, move);
    // Released before the checks, since a failing check returns at once. The release is at the
    // same point and must not add a second movement.
    QTest::mouseRelease(window, Qt::LeftButton, {}, move);

    if (receiver.isEmpty()) {
        QVERIFY(fixture.moves.isEmpty());
        // Leaves here because first() below needs a non-empty list.
        return;
    }
    QCOMPARE(fixture.moves.size(), 1);
    QCOMPARE(fixture.moves.first().receiver, receiver);
    QCOMPARE(fixture.moves.first().position, position);
    QCOMPARE(fixture.moves.first().shift, shift);
}

void TestPlatform::drawingRepaintsOnlyTheChangedRect()
{
    registerPicture("test-white-100", filled(QSize(100, 100), Qt::white));
    TestForm host(120, 120);
    auto *image = host.add<TImage>("Image1", QRect(0, 0, 1, 1));
    // Auto-size lets the picture stretch the 1 by 1 placeholder to 100 by 100, which the size
    // check confirms before anything is drawn.
    image->setAutoSize(true);
    image->setPicture("test-white-100");
    TBitmap brush;
    brush.Assign(filled(QSize(25, 25), Qt::red));
    host.settle();
    host.Show();
    QVERIFY(QTest::qWaitForWindowExposed(host.window()));
    QWidget *widget = qtWidget(*image);
    QCOMPARE(widget->size(), QSize(100, 100));

    PaintSpy spy;
    widget->installEventFilter(&spy);
    // Paints still pending from showing the form could widen the recorded region, so the widget
    // has to come to rest before the draw.
    QVERIFY2(spy.settle(widget), "the image never repainted");
    image->Canvas()->Draw(50, 25, &brush);
    // The repaint arrives through the event loop, so the check keeps polling instead of looking
    // once.
    QTRY_VERIFY(!spy.painted.isEmpty());
    // The region must match exactly: a 25 by 25 brush drawn at (50, 25) covers x 50 to 74 and y 25
    // to 49. Repainting the whole image would fail here.
    QCOMPARE(spy.painted, QRegion(50, 25, 25, 25));
    // Comes after the region check because grab() renders the widgets itself and so causes paint
    // events of its own. The image sits at the form's origin, so (60, 30) falls inside the red
    // square.
    QCOMPARE(host.widget()->grab().toImage().pixelColor(60, 30), QColor(Qt::red));
}

// The bottom left pixel picks the colour that is left out, so with a red key the green half stays
// and the red half turns into the blue ground. Without transparency the same pixel has no effect.
void TestPlatform::transparentImageKeysOutBottomLeftColour_data()
{
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QColor>("bottomLeft");
    QTest::addColumn<QColor>("shownForGreen");
    QTest::addColumn<QColor>("shownForRed");
    QTest::newRow("green key shows the ground through green")
        << true << QColor(Qt::green) << QColor(Qt::blue) << QColor(Qt::red);
    QTest::newRow("red key shows the ground through red")
        << true << QColor(Qt::red) << QColor(Qt::green) << QColor(Qt::blue);
    QTest::newRow("opaque image shows every pixel")
        << false << QColor(Qt::green) << QColor(Qt::green) << QColor(Qt::red);
}

void TestPlatform::transparentImageKeysOutBottomLeftColour()
{
    QFETCH(bool, transparent);
    QFETCH(QColor, bottomLeft);
    QFETCH(QColor, shownForGreen);
    QFETCH(QColor, shownForRed);

    // Left half green, right half red, and the key pixel in the corner.
    PixelImage picture = filled(QSize(20, 20), Qt::green);
    for (int y = 0; y < 20; ++y) {
        for (int x = 10; x < 20; ++x)
            picture.pixel(x, y) = QColor(Qt::red).rgb();
    }
    // Rows count downwards, so y 19 is the bottom line of the 20 pixel high picture.
    picture.pixel(0, 19) = bottomLeft.rgb();
    // The key colour is part of the name, as in "test-halves-#ff0000", so that different pictures
    // do not share one name. The two green rows reuse a name, but with identical pixels.
    const std::string name = "test-halves-" + bottomLeft.name().toStdString();
    registerPicture(name, picture);

    TestForm host(40, 40);
    // The form's own colour is the button face; blue shows what comes through.
    QPalette palette = host.widget()->palette();
    palette.setColor(QPalette::Button, Qt::blue);
    host.widget()->setPalette(palette);
    auto *image = host.add<TImage>("Image1", QRect(10, 10, 1, 1));
    image->setAutoSize(true);
    image->setTransparent(transparent);
    image->setPicture(name);
    host.settle();
    host.Show();
    QVERIFY(QTest::qWaitForWindowExposed(host.window()));

    const QImage shown = host.widget()->grab().toImage();
    // With the image at (10, 10), these two points are picture pixels (2, 2) and (15, 2), one in
    // each half. Neither is the key pixel, so they show that the key applies to its colour
    // throughout the picture.
    QCOMPARE(shown.pixelColor(12, 12), shownForGreen);
    QCOMPARE(shown.pixelColor(25, 12), shownForRed);
}

// The field starts as "20" with the cursor at its end, so user input is appended: "4\r\n5" gives
// "2045". Setting the text from the program replaces it, so that row expects "12" alone.
void TestPlatform::editNeverHoldsLineBreaks_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::newRow("pasted CR LF") << "paste"
                                  << "4\r\n5"
                                  << "2045";
    QTest::newRow("pasted lone LF and CR") << "paste"
                                           << "\n6\r"
                                           << "206";
    QTest::newRow("committed by an input method") << "input method"
                                                  << "7\n8"
                                                  << "2078";
    QTest::newRow("typed Return and Enter keys") << "type"
                                                 << "9\r1\n"
                                                 << "2091";
    QTest::newRow("set by the program") << "set"
                                        << "1\r\n2"
                                        << "12";
}

void TestPlatform::editNeverHoldsLineBreaks()
{
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, text);

    TestForm host(100, 40);
    TEdit *edit = host.add<TEdit>("Edit1", QRect(10, 10, 65, 21));
    edit->setText("20");
    host.settle();
    host.Show();
    QVERIFY(QTest::qWaitForWindowExposed(host.window()));
    auto *field = qobject_cast<QLineEdit *>(qtWidget(*edit));
    // The cast gives null if the control's widget is not a line edit, and the test stops here
    // before using it.
    QVERIFY(field);
    field->setCursorPosition(2);

    if (how == "paste") {
        QGuiApplication::clipboard()->setText(input);
        field->paste();
    } else if (how == "input method") {
        QInputMethodEvent event;
        event.setCommitString(input);
        // sendEvent delivers before it returns, so the event can live on the stack.
        QApplication::sendEvent(field, &event);
    } else if (how == "type") {
        for (const QChar c : input) {
            // In the typed row, \r and \n stand for the Return key and the keypad's Enter key;
            // other characters are typed as themselves.
            if (c == u'\r')
                QTest::keyClick(field, Qt::Key_Return);
            else if (c == u'\n')
                QTest::keyClick(field, Qt::Key_Enter);
            else
                QTest::keyClick(field, c.toLatin1());
        }
    } else {
        edit->setText(input.toStdString());
    }
    QCOMPARE(QString::fromStdString(edit->Text()), text);
    // The cursor must count only the characters kept. After pasting "4\r\n5" it belongs at 4, the
    // end of "2045", not at 6 as if the line break had gone in.
    QCOMPARE(field->cursorPosition(), int(text.size()));
}

// Both orders must give the same size, so the label has to refit on a font change as well as on a
// caption change.
void TestPlatform::labelFitsItsCaption_data()
{
    QTest::addColumn<bool>("fontFirst");
    QTest::newRow("font, then caption") << true;
    QTest::newRow("caption, then font") << false;
}

// Whatever font stands in for the designed one, the whole caption shows.
void TestPlatform::labelFitsItsCaption()
{
    QFETCH(bool, fontFirst);
    TestForm host(200, 100);
    TLabel *label = host.add<TLabel>("Label1", QRect(0, 0, 40, 13));
    // 22 points at the designed 96 pixels per inch: 29 pixels, far wider
    // than the label's stored size.
    const auto setWideFont = [&host] {
        // Set on the form, not on the label, so the label has to pick up its parent's font. A
        // point is 1/72 inch: 22 * 96 / 72 is 29.3, which becomes 29 pixels.
        host.setFont("MS Sans Serif", 22);
    };
    const QString caption = QStringLiteral("Танков:");

    if (fontFirst)
        setWideFont();
    // The caption is passed as UTF-8, where its seven characters take 13 bytes. A width measured
    // per byte would not match the one expected below.
    label->setCaption(caption.toStdString());
    if (!fontFirst)
        setWideFont();

    // Measures with the font the widget really uses, so the expected size follows whichever font
    // the system supplies. Only the pixel size is a fixed number.
    const QFont wide = qtWidget(*label)->font();
    QCOMPARE(wide.pixelSize(), 29);
    QCOMPARE(label->Width(), QFontMetrics(wide).horizontalAdvance(caption));
    QCOMPARE(label->Height(), QFontMetrics(wide).height());
}

// Only an image without a name counts as decoration. The other kinds stay listed even when
// nameless, since they carry text or can be operated.
void TestPlatform::screenReadersSkipOnlyPicturesWithNoName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<bool>("decoration");
    QTest::newRow("picture with no name") << QStringLiteral("image") << QString() << true;
    QTest::newRow("named picture") << QStringLiteral("image") << QStringLiteral("Map") << false;
    QTest::newRow("label") << QStringLiteral("label") << QString() << false;
    QTest::newRow("button with no name of its own")
        << QStringLiteral("speed button") << QString() << false;
    QTest::newRow("radio button with no name")
        << QStringLiteral("radio button") << QString() << false;
    QTest::newRow("field with no name") << QStringLiteral("edit") << QString() << false;
}

// The rule is the shared layer's; the form's accessible object follows it.
void TestPlatform::screenReadersSkipOnlyPicturesWithNoName()
{
    QFETCH(QString, kind);
    QFETCH(QString, accessibleName);
    QFETCH(bool, decoration);
    TestForm host(200, 100);
    TControl *control = addControlOfKind(host, kind);
    control->setAccessibleName(accessibleName.toStdString());
    host.settle();

    QCOMPARE(control->Decoration(), decoration);
    // Qt keeps ownership of the interface, so it is not deleted here.
    QAccessibleInterface *form = QAccessible::queryAccessibleInterface(host.widget());
    QVERIFY(form);
    // Children are compared by the widget behind them, not by name, because several rows have an
    // empty name.
    QList<QObject *> listed;
    for (int i = 0; i < form->childCount(); ++i)
        listed.append(form->child(i)->object());
    // A decoration must be missing from the form's children, and any other control must be
    // present.
    QCOMPARE(listed.contains(qtWidget(*control)), !decoration);
}

// The application object comes first because Qt widgets cannot be created without one, and it
// outlives the tests. qExec returns the number of failures, so the exit code is zero only when
// every test passes.
int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TestPlatform test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platform.moc"
