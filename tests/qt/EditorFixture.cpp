#include "EditorFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

const QString MapFile = QStringLiteral("Map.btl");

} // namespace

void EditorFixture::click(const TControl *control)
{
    QTest::mouseClick(window(), Qt::LeftButton, {}, qtWidget(*control)->geometry().center());
}

QByteArray EditorFixture::readMapFile()
{
    QFile file(MapFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

void EditorFixture::initTestCase()
{
    QVERIFY2(workingDirectory.isValid(), qPrintable(workingDirectory.errorString()));
    QVERIFY(QDir::setCurrent(workingDirectory.path()));
    // A merged movement is a cell that a stroke skips.
    QVERIFY(!QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents));
}

void EditorFixture::init()
{
    // A save that failed on purpose may have left a folder in the map's place.
    if (QFileInfo(MapFile).isDir())
        QDir().rmdir(MapFile);
    else
        QFile::remove(MapFile);
    QVERIFY2(!QFileInfo::exists(MapFile), "Map.btl from an earlier function cannot be removed");
    form = std::make_unique<TForm1>();
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

void EditorFixture::cleanup()
{
    // A button still down would start the next window in the middle of a stroke.
    if (form) {
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
            QTest::mouseRelease(window(), button, {}, QPoint(1, 1));
    }
    form.reset();
}
