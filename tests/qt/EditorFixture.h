#pragma once

#include "QtBackend.h"
#include "Unit1.h"

#include <QObject>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// A fresh editor window for every test function, saving into a working folder
// of the test program's own. GUI test classes derive from it, and Qt Test runs
// its initTestCase(), init() and cleanup() for them.
class EditorFixture : public QObject
{
    Q_OBJECT

protected:
    // The window's widget and its QWindow, through which the pointer goes.
    QWidget *formWidget() const { return qtWindow(*form); }
    QWindow *window() const { return formWidget()->windowHandle(); }
    // Clicks the control's centre through the window, as a user's hand does.
    void click(const TControl *control);
    // The form's component of that name and class, or null.
    template <class Component> Component *component(const QString &name) const
    {
        for (const auto &owned : form->Components()) {
            if (owned->Name() == name.toStdString())
                return dynamic_cast<Component *>(owned.get());
        }
        return nullptr;
    }
    // Closes the window and opens a fresh one, as between test functions.
    void restart()
    {
        cleanup();
        init();
    }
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
