// A long session offscreen: 100,000 painting moves and 1,000 saves, with the
// resident memory printed before and after. Growth would mean a leak or a
// cache that never stops filling.

#include "QtBackend.h"
#include "TApplication.h"
#include "Unit1.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// Drives the real form with synthetic mouse events on its window, while saves call the form
// directly. Two sessions run in one process: a short one first, then the full one, with resident
// memory read on either side of the second only. The working folder becomes a temporary one before
// the form exists, so relative paths resolve there.
constexpr int Moves = 100'000;
constexpr int Saves = 1'000;

long residentKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Read whole, since files under /proc report size 0 and an end-of-file test based on size
    // would stop at once.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Paints `moves` moves, cycling through the tiles, saving every `saveEvery`.
void session(QWindow *window, TRadioButton *const palette[6], int moves, int saveEvery)
{
    for (int i = 0; i < moves; ++i) {
        // 400 moves cover the 20 x 20 grid once. The button is let go before the palette click,
        // then pressed again to paint with the next tile; move 2,400 wraps to the first.
        if (i % 400 == 0) {
            QTest::mouseRelease(window, Qt::LeftButton, {}, {5, 5});
            QTest::mouseClick(
                window, Qt::LeftButton, {},
                qtWidget(*palette[i / 400 % 6])->mapTo(qtWindow(*Form1), QPoint(8, 8)));
            QTest::mousePress(window, Qt::LeftButton, {}, {5, 5});
        }
        // Move 23 aims at column 3, row 1: pixel (87, 37).
        QTest::mouseMove(window, {(i % 20) * 25 + 12, (i / 20 % 20) * 25 + 12});
        QCoreApplication::processEvents();
        if ((i + 1) % saveEvery == 0)
            Form1->Save();
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, {5, 5});
}

} // namespace

int main(int argc, char *argv[])
{
    // Must precede the application object, because Qt picks its platform plugin while constructing
    // it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    Application->CreateForm(Form1);
    Form1->Show();
    if (!QTest::qWaitForWindowExposed(qtWindow(*Form1)))
        return 1;
    QWindow *window = qtWindow(*Form1)->windowHandle();
    TRadioButton *const palette[6] = {Form1->RadioButton1, Form1->RadioButton2,
                                      Form1->RadioButton3, Form1->RadioButton4,
                                      Form1->RadioButton5, Form1->RadioButton6};

    session(window, palette, 2'000, 100); // warm up every cache and picture once
    const long before = residentKb();
    // 100,000 / 1,000 saves after every 100th move; Moves below Saves would make this divisor
    // zero.
    session(window, palette, Moves, Moves / Saves);
    const long after = residentKb();

    std::printf("soak: %d painting moves and %d saves, offscreen\n", Moves, Saves);
    std::printf("resident before %ld kB, after %ld kB, growth %ld kB (goal < 1024)\n", before,
                after, after - before);
    return 0;
}
