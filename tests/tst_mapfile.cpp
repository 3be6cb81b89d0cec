#include "EInOutError.h"
#include "MapFormat.h"
#include "TextFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Every failure here is a real one: a real read-only file, a really full disk,
// a real open-file limit. Saves run in a child process so that the limits and
// the dropped privileges stay there.

namespace {

const char *const MapName = "Map.btl";
const uid_t Nobody = 65534;

std::string fullMap()
{
    MapModel model;
    model.reset();
    for (int column = 0; column < GridSize; ++column) {
        for (int row = 0; row < GridSize; ++row) {
            model.selectTile(1 + (column * row) % 5);
            model.setCell(column, row);
        }
    }
    return formatMap("20", {100, 100}, {200, 200}, model.cells());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

enum class Constraint { None, Unprivileged, OpenFileLimit, DeletedDirectory };

// Saves Map.btl in directory from a child process under the constraint and
// returns the error text, or an empty string when the save succeeded.
// UBSan checks a vptr through a pipe of its own, which the open-file limit
// denies it, so that check is off here.
__attribute__((no_sanitize("vptr"))) QString saveInChild(const QString &directory,
                                                         Constraint constraint)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return "<no pipe>";
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        std::string result;
        try {
            if (chdir(QFile::encodeName(directory).constData()) != 0)
                throw std::runtime_error("<chdir failed>");
            if (constraint == Constraint::Unprivileged && geteuid() == 0) {
                if (setgid(Nobody) != 0 || setuid(Nobody) != 0)
                    throw std::runtime_error("<could not drop privileges>");
            }
            if (constraint == Constraint::DeletedDirectory && rmdir(".") != 0 &&
                rmdir(QFile::encodeName(directory).constData()) != 0)
                throw std::runtime_error("<rmdir failed>");
            if (constraint == Constraint::OpenFileLimit) {
                // The next descriptor the save asks for is the first one over the limit.
                const int lowestFree = open("/dev/null", O_RDONLY);
                close(lowestFree);
                const rlimit limit{rlim_t(lowestFree), rlim_t(lowestFree)};
                setrlimit(RLIMIT_NOFILE, &limit);
            }
            writeTextFile(MapName, fullMap());
        } catch (const std::exception &error) {
            result = error.what();
        }
        (void)!write(pipeFds[1], result.data(), result.size());
        _exit(0);
    }
    close(pipeFds[1]);
    QByteArray message;
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return QString::fromUtf8(message);
}

QStringList entries(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                     QDir::Name);
}

// A tmpfs so small that the map cannot fit once the filler has taken the rest.
class FullDisk
{
public:
    explicit FullDisk(const QString &mountPoint) : m_mountPoint(mountPoint)
    {
        m_mounted = mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0,
                          "size=12k,mode=0755") == 0;
    }
    ~FullDisk()
    {
        if (m_mounted)
            umount(QFile::encodeName(m_mountPoint).constData());
    }
    bool isMounted() const { return m_mounted; }
    bool fill()
    {
        QFile filler(m_mountPoint + "/filler");
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size()) {
        }
        return true;
    }
    void makeRoom() { QFile::remove(m_mountPoint + "/filler"); }

private:
    QString m_mountPoint;
    bool m_mounted = false;
};

} // namespace

class tst_MapFile : public QObject
{
    Q_OBJECT

private slots:
    void failedSaveKeepsTheOldMap_data();
    void failedSaveKeepsTheOldMap();
    void failedSaveInADeletedDirectory();
    void saveAfterAFailedSaveSucceeds();
    void savingTwiceGivesIdenticalFiles();
    void symlinkTargetIsReplacedKeepingItsPermissions();
};

void tst_MapFile::failedSaveKeepsTheOldMap_data()
{
    QTest::addColumn<Constraint>("constraint");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("message");

    QTest::newRow("write-protected Map.btl, unprivileged user")
        << Constraint::Unprivileged << false << "File access denied";
    QTest::newRow("full disk") << Constraint::None << true << "I/O error 28";
    QTest::newRow("open-file limit reached")
        << Constraint::OpenFileLimit << false << "Too many open files";
}

void tst_MapFile::failedSaveKeepsTheOldMap()
{
    QFETCH(Constraint, constraint);
    QFETCH(bool, diskFull);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FullDisk disk(dir.path());
    if (diskFull && !disk.isMounted())
        QSKIP("mounting a tmpfs needs root");
    const QString mapPath = dir.filePath(MapName);
    const QByteArray oldMap = "7\r\n1\r\n2\r\n";
    QVERIFY(writeFile(mapPath, oldMap));
    if (constraint == Constraint::Unprivileged) {
        // The directory is the user's own, so only the file's protection can refuse.
        QVERIFY(chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        if (geteuid() == 0) {
            QVERIFY(chown(QFile::encodeName(dir.path()).constData(), Nobody, Nobody) == 0);
            QVERIFY(chown(QFile::encodeName(mapPath).constData(), Nobody, Nobody) == 0);
        }
        QVERIFY(chmod(QFile::encodeName(mapPath).constData(), 0444) == 0);
    }
    if (diskFull)
        QVERIFY(disk.fill());
    const QStringList before = entries(dir.path());

    QCOMPARE(saveInChild(dir.path(), constraint), message);

    QCOMPARE(readFile(mapPath), oldMap);
    QCOMPARE(entries(dir.path()), before);
}

void tst_MapFile::failedSaveInADeletedDirectory()
{
    QTemporaryDir parent;
    QVERIFY(parent.isValid());
    const QString doomed = parent.filePath("doomed");
    QVERIFY(QDir().mkdir(doomed));

    QCOMPARE(saveInChild(doomed, Constraint::DeletedDirectory), QString("File not found"));
    QCOMPARE(entries(parent.path()), QStringList());
}

void tst_MapFile::saveAfterAFailedSaveSucceeds()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FullDisk disk(dir.path());
    if (!disk.isMounted())
        QSKIP("mounting a tmpfs needs root");
    QVERIFY(disk.fill());
    QCOMPARE(saveInChild(dir.path(), Constraint::None), QString("I/O error 28"));

    disk.makeRoom();

    QCOMPARE(saveInChild(dir.path(), Constraint::None), QString());
    QCOMPARE(readFile(dir.filePath(MapName)), QByteArray::fromStdString(fullMap()));
    QCOMPARE(entries(dir.path()), QStringList{MapName});
}

void tst_MapFile::savingTwiceGivesIdenticalFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(saveInChild(dir.path(), Constraint::None), QString());
    const QByteArray first = readFile(dir.filePath(MapName));
    QCOMPARE(saveInChild(dir.path(), Constraint::None), QString());

    QCOMPARE(readFile(dir.filePath(MapName)), first);
    QCOMPARE(first, QByteArray::fromStdString(fullMap()));
    QCOMPARE(entries(dir.path()), QStringList{MapName});
}

void tst_MapFile::symlinkTargetIsReplacedKeepingItsPermissions()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("maps"));
    const QString target = dir.filePath("maps/level1.btl");
    QVERIFY(writeFile(target, "old"));
    QVERIFY(chmod(QFile::encodeName(target).constData(), 0640) == 0);
    QVERIFY(QFile::link("maps/level1.btl", dir.filePath(MapName)));

    QCOMPARE(saveInChild(dir.path(), Constraint::None), QString());

    QVERIFY(QFileInfo(dir.filePath(MapName)).isSymLink());
    QCOMPARE(readFile(target), QByteArray::fromStdString(fullMap()));
    struct stat st;
    QVERIFY(stat(QFile::encodeName(target).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, 0640u);
    QCOMPARE(entries(dir.filePath("maps")), QStringList{"level1.btl"});
}

QTEST_APPLESS_MAIN(tst_MapFile)
#include "tst_mapfile.moc"
