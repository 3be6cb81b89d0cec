#pragma once

#include "Unit1.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

// A fresh editor window for every test function, saving into a working folder
// of the test program's own. GUI test classes derive from it, and Qt Test runs
// its initTestCase(), init() and cleanup() for them.
class EditorFixture : public QObject
{
    Q_OBJECT

protected:
    QWindow *window() const { return form->windowHandle(); }
    // Clicks the control's centre through the window, as a user's hand does.
    void click(const QWidget *control);
    // The saved map, or "<no file>", which never reads as a map.
    static QByteArray readMapFile();

    std::unique_ptr<TForm1> form;

private slots:
    void initTestCase();
    void init();
    void cleanup();

private:
    QTemporaryDir workingDirectory;
};
