// What one painting move costs the editor, against the floor that any
// painter pays: a bare widget that draws one 25 x 25 image into a 500 x 500
// image and repaints that rectangle. Both get the same moves through their
// QWindow, each into a new cell, with the repaint flushed after every move.
// Run plain for wall time, or with -callgrind for instruction counts.

#include "QtBackend.h"
#include "TApplication.h"
#include "Unit1.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTest>

namespace {

constexpr int MovesPerIteration = 400;

QPoint centreOfCell(int i)
{
    return {(i % GridSize) * CellSize + 12, (i / GridSize % GridSize) * CellSize + 12};
}

void paintStroke(QWindow *window, QPoint offset)
{
    QTest::mousePress(window, Qt::LeftButton, {}, offset + QPoint(5, 5));
    for (int i = 0; i < MovesPerIteration; ++i) {
        QTest::mouseMove(window, offset + centreOfCell(i + 1));
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, offset + centreOfCell(MovesPerIteration));
}

class FloorPainter : public QWidget
{
public:
    FloorPainter() : m_map(500, 500, QImage::Format_RGB32), m_tile(25, 25, QImage::Format_RGB32)
    {
        // The same attributes as the editor's QtImage, so that both skip the
        // background fill and the ratio compares the painting alone.
        setAttribute(Qt::WA_StaticContents);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(500, 500);
        m_map.fill(Qt::white);
        m_tile.fill(QColor(250, 91, 14));
    }

protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const QPoint cell(event->position().toPoint() / CellSize * CellSize);
        QPainter(&m_map).drawImage(cell, m_tile);
        update(QRect(cell, m_tile.size()));
    }
    void paintEvent(QPaintEvent *event) override
    {
        QPainter(this).drawImage(event->rect(), m_map, event->rect());
    }

private:
    QImage m_map;
    QImage m_tile;
};

// Adds up the area of every repaint that a widget receives.
class RepaintMeter : public QObject
{
public:
    qint64 area = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            for (const QRect &rect : static_cast<QPaintEvent *>(event)->region())
                area += qint64(rect.width()) * rect.height();
        }
        return false;
    }
};

} // namespace

class bench_Painting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Application->CreateForm(Form1);
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowExposed(qtWindow(*Form1)));
    }

    void editor()
    {
        RepaintMeter meter;
        qtWidget(*Form1->Image1)->installEventFilter(&meter);
        int strokes = 0;
        QBENCHMARK
        {
            paintStroke(qtWindow(*Form1)->windowHandle(), {});
            ++strokes;
        }
        qInfo("editor: %.0f repainted pixels per move (one cell is 625)",
              double(meter.area) / (double(strokes) * MovesPerIteration));
    }

    void floor()
    {
        FloorPainter painter;
        painter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&painter));
        RepaintMeter meter;
        painter.installEventFilter(&meter);
        int strokes = 0;
        QBENCHMARK
        {
            paintStroke(painter.windowHandle(), {});
            ++strokes;
        }
        qInfo("floor: %.0f repainted pixels per move",
              double(meter.area) / (double(strokes) * MovesPerIteration));
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    bench_Painting bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_painting.moc"
