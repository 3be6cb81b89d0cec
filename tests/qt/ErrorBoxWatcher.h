#pragma once

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Records every message box the application shows and presses its first
// button once the box's own event loop runs, so a test that makes one is
// never left waiting for a user. A test that must look at the program while
// a box is open says what to do then; it runs inside the box's loop.
class ErrorBoxWatcher : public QObject
{
public:
    struct Box
    {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        int buttonCount;
        bool modal;
    };

    ErrorBoxWatcher() { qApp->installEventFilter(this); }
    ~ErrorBoxWatcher() override { qApp->removeEventFilter(this); }

    QList<Box> shown;
    std::function<void(QMessageBox *)> whileOpen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Show) {
            shown.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                          int(box->buttons().size()), box->isModal()});
            QTimer::singleShot(0, box, [this, box] {
                if (whileOpen)
                    whileOpen(box);
                box->buttons().constFirst()->click();
            });
        }
        return false;
    }
};
