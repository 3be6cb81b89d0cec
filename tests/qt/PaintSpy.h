#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QWidget>

// Collects the region of every repaint a widget receives, once installed as
// its event filter.
struct PaintSpy : QObject
{
    QRegion painted;

    // Repaints the whole widget, waits for that repaint and forgets it. A
    // repaint asked for earlier merges into it, so none can land among the
    // ones that the test collects next, however slow the machine.
    [[nodiscard]] bool settle(QWidget *widget)
    {
        widget->update();
        const bool repainted =
            QTest::qWaitFor([&] { return (QRegion(widget->rect()) - painted).isEmpty(); });
        painted = {};
        return repainted;
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};
