/*
 * Drives the editor's form with pasted text and synthetic mouse events, saves through the form's
 * own button, then parses the saved bytes independently of the code that wrote them. The tests
 * share one check: saveAndCheck() clicks save, reads the file back and passes it to
 * malformation(), which returns an empty string or the first defect found. The data-driven tests
 * add a look at the first line or at the grid in memory, and the last test chains drawing,
 * dragging, a failing save and a retry in one window.
 */
#include "EditorFixture.h"
#include "ErrorBoxWatcher.h"
#include "MapFormat.h"
#include "TApplication.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QtTest>

// Whatever a user types, pastes or does with the pointer, the editor keeps
// running and every save gives a map file that the game can read.

namespace {

// Converting back and comparing rejects spellings that toInt() alone accepts: "007" becomes 7 and
// then "7", which differs, and "+5" or " 5" fail the same way. An empty line fails at toInt().
bool isNumber(const QByteArray &line)
{
    bool ok = false;
    line.toInt(&ok);
    return ok && QByteArray::number(line.toInt()) == line;
}

// Empty when the file reads as a map: CR LF after every line and nowhere
// else, two numbers after the count line, then (code, column, row) records
// with codes 1 to 5 and cells on the map, and at most a final flag record.
QString malformation(const QByteArray &file)
{
    if (!file.endsWith("\r\n"))
        return "the last line does not end in CR LF";
    // The final CR LF is cut off first, so that split() gives no empty line at the end. The last
    // line has therefore already lost its CR, which is why the loop does not demand one there.
    QList<QByteArray> lines = file.chopped(2).split('\n');
    for (QByteArray &line : lines) {
        if (!line.endsWith('\r') && &line != &lines.last())
            return "a line break without CR";
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.contains('\r'))
            return "a CR inside a line";
    }
    // Three header lines, then three lines a record: 3 lines are a map without records, 6 hold one
    // record, and 7 are refused. This also keeps the indexing below in range.
    if (lines.size() < 3 || (lines.size() - 3) % 3 != 0)
        return QString("%1 lines").arg(lines.size());
    if (!isNumber(lines[1]) || !isNumber(lines[2]))
        return "the tank's cell is not two numbers";
    // Starting at 3 makes i / 3 the record's number counted from 1. A failed toInt() gives 0, but
    // isNumber() is asked before the codes and cells are judged.
    for (qsizetype i = 3; i < lines.size(); i += 3) {
        const int code = lines[i].toInt();
        const int column = lines[i + 1].toInt();
        const int row = lines[i + 2].toInt();
        const bool last = i + 3 == lines.size();
        if (!isNumber(lines[i]) || !isNumber(lines[i + 1]) || !isNumber(lines[i + 2]))
            return QString("record %1 is not three numbers").arg(i / 3);
        if (!(code >= 1 && code <= 5) && !(code == FlagCode && last))
            return QString("record %1 has code %2").arg(i / 3).arg(code);
        if (!isOnGrid(column, row))
            return QString("record %1 lies off the map").arg(i / 3);
    }
    return {};
}

} // namespace

class TestBadInput : public EditorFixture
{
    Q_OBJECT

private slots:
    void anyTankCountTextSavesAsOneLine_data();
    void anyTankCountTextSavesAsOneLine();
    void pointerLeavingTheWindowKeepsTheMapWellFormed_data();
    void pointerLeavingTheWindowKeepsTheMapWellFormed();
    void wholeSessionEndsCleanly();

private:
    // Selecting everything first makes the paste replace the field's old text instead of adding to
    // it.
    void paste(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        click(form->Edit1);
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window(), Qt::Key_V, Qt::ControlModifier);
    }
    void clickSave() { click(form->SpeedButton1); }
    // Saves, and says what is wrong when the file is no map or the window
    // has gone.
    [[nodiscard]] bool saveAndCheck(QString &why)
    {
        // The file is judged first, so a closed window is reported only when the file itself is
        // well formed.
        clickSave();
        why = malformation(readMapFile());
        if (why.isEmpty() && !formWidget()->isVisible())
            why = "the window closed";
        return why.isEmpty();
    }
};

void TestBadInput::anyTankCountTextSavesAsOneLine_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QByteArray>("firstLine");

    // Far beyond QLineEdit's default limit of 32767 characters.
    QTest::newRow("100,000 characters, kept whole")
        << QString(100000, QLatin1Char('9')) << QByteArray(100000, '9');
    // Each Cyrillic letter is expected as one Windows-1251 byte. In the next row each emoji
    // becomes a single "?", although it takes two UTF-16 units in the QString.
    QTest::newRow("Cyrillic") << QString("Танков 5") << QByteArray("\xD2\xE0\xED\xEA\xEE\xE2 5");
    QTest::newRow("emoji") << QString("5 🙂🚀") << QByteArray("5 ??");
    QTest::newRow("tab and control characters")
        << QString("1\t2\x01\x07\x1b") << QByteArray("1\t2\x01\x07\x1b");
    QTest::newRow("pasted line breaks") << QString("1\r\n2\n3\r") << QByteArray("123");
    QTest::newRow("only line breaks") << QString("\n\r\n") << QByteArray();
}

void TestBadInput::anyTankCountTextSavesAsOneLine()
{
    QFETCH(QString, pasted);
    QFETCH(QByteArray, firstLine);

    paste(pasted);
    QString why;
    QVERIFY2(saveAndCheck(why), qPrintable(why));

    const QByteArray file = readMapFile();
    // The check above has already proved that a CR LF exists, so indexOf() cannot return -1 here,
    // which would make left() return the whole file.
    QCOMPARE(file.left(file.indexOf("\r\n")), firstLine);
}

void TestBadInput::pointerLeavingTheWindowKeepsTheMapWellFormed_data()
{
    QTest::addColumn<QString>("grabbed");
    QTest::addColumn<QPoint>("away");

    const QList<std::pair<const char *, QPoint>> directions = {
        {"left", {-300, 250}},           {"up", {250, -300}},
        {"right", {900, 250}},           {"down", {250, 900}},
        {"far corner", {-99999, 99999}}, {"past int16", {70000, -70000}},
    };
    for (const char *grabbed : {"Image1", "Image8", "Image9"}) {
        for (const auto &[name, away] : directions)
            QTest::newRow(qPrintable(QString("%1 %2").arg(grabbed, name))) << grabbed << away;
    }
}

void TestBadInput::pointerLeavingTheWindowKeepsTheMapWellFormed()
{
    QFETCH(QString, grabbed);
    QFETCH(QPoint, away);
    const auto *control = formWidget()->findChild<QWidget *>(grabbed);
    QVERIFY(control);
    const QPoint start = control->geometry().topLeft() + QPoint(10, 10);
    // A hundredth of the way out: from (10, 10) towards (-300, 250) the step is (-3, 2), so the
    // pointer passes (7, 12) before it jumps away.
    const QPoint edge = start + (away - start) / 100;

    QTest::mousePress(window(), Qt::LeftButton, {}, start);
    for (const QPoint &at : {start + QPoint(1, 0), edge, away, away + QPoint(30, 30)})
        QTest::mouseMove(window(), at);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, away);

    QString why;
    QVERIFY2(saveAndCheck(why), qPrintable(why));
    // The grid holds only tile codes, whatever the pointer did.
    for (const auto &column : Map.cells()) {
        // Empty is allowed here, while a record in the file must have a code from 1 to 5.
        for (TileCode code : column)
            QVERIFY(code >= Tile::Empty && code <= Tile::StoneBlock);
    }
}

void TestBadInput::wholeSessionEndsCleanly()
{
    // Watches from the start, so the count of one after the failing save also shows that the first
    // save raised no box.
    ErrorBoxWatcher boxes;
    QTest::mousePress(window(), Qt::LeftButton, {}, QPoint(10, 10));
    for (int x = 11; x < 500; x += 7)
        QTest::mouseMove(window(), QPoint(x, x / 2));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(499, 249));
    QTest::mousePress(window(), Qt::LeftButton, {}, qtWidget(*form->Image9)->geometry().center());
    QTest::mouseMove(window(), QPoint(40, 460));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(40, 460));
    QString why;
    QVERIFY2(saveAndCheck(why), qPrintable(why));

    // A save that fails: Map.btl is a folder now.
    QVERIFY(QFile::remove(QStringLiteral("Map.btl")));
    QVERIFY(QDir().mkdir(QStringLiteral("Map.btl")));
    clickSave();
    QCOMPARE(boxes.shown.size(), 1);
    // rmdir() succeeds only on an empty folder, so this also shows that the failed save neither
    // replaced the folder nor left anything in it. The next save has to create the file anew.
    QVERIFY(QDir().rmdir(QStringLiteral("Map.btl")));

    QVERIFY2(saveAndCheck(why), qPrintable(why));
    QVERIFY(formWidget()->close());
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    TestBadInput test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_badinput.moc"
