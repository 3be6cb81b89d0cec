/*
 * Saves Map.btl through writeTextFile() under real obstacles and checks four things: the error
 * text, the bytes a reader then gets, the file's kind and owner, and the names left in the folder.
 * Most tests call saveInChild(), which forks, applies a constraint in the child and brings the
 * error text back through a pipe. Arrangement prepares the folder and the file, and FullDisk
 * mounts a tiny tmpfs over the folder. The order matters: mount first, then make the file, then
 * fill the disk, then record the state, then save. Situations that need root are skipped without
 * it.
 */
#include "EInOutError.h"
#include "MapFormat.h"
#include "TextFile.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

// Every failure here is a real one: a real read-only file, a really full disk,
// a real open-file limit. Saves run in a child process so that the limits and
// the dropped privileges stay there.

namespace {

// A relative name: the saving child changes into the folder first.
const char *const MapName = "Map.btl";
// Used as both user and group id for the unprivileged side of the tests.
const uid_t Nobody = 65534;

// The result depends on nothing outside, so the map built in the child and the one built in the
// parent for comparison are the same bytes.
std::string fullMap()
{
    MapModel model;
    model.reset();
    for (int column = 0; column < GridSize; ++column) {
        for (int row = 0; row < GridSize; ++row) {
            // Cycles through tiles 1 to 5: column 2, row 3 gives 1 + 6 % 5 = 2.
            model.selectTile(1 + (column * row) % 5);
            model.setCell(column, row);
        }
    }
    // A tank count long enough that the map outgrows a 4 KiB page: written in
    // place, it cannot fit in the room the old map's last block leaves.
    return formatMap(std::string(200, '9'), {100, 100}, {200, 200}, model.cells());
}

QByteArray readFile(const QString &path)
{
    // The marker text keeps a file that cannot be opened from passing as an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // QFile buffers, so a full disk may show up only at the flush; without it a failed write could
    // return true.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// What saveInChild() does to the child before the save. Unprivileged changes nothing when the
// tests already run without root.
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
            // The group goes first: after setuid() the process no longer has the right to change
            // its group.
            if (constraint == Constraint::Unprivileged && geteuid() == 0) {
                if (setgid(Nobody) != 0 || setuid(Nobody) != 0)
                    throw std::runtime_error("<could not drop privileges>");
            }
            // Linux refuses to remove "." by that name, so the full path is tried next; only the
            // failure of both is an error. The child's working directory stays the removed folder.
            if (constraint == Constraint::DeletedDirectory && rmdir(".") != 0 &&
                rmdir(QFile::encodeName(directory).constData()) != 0)
                throw std::runtime_error("<rmdir failed>");
            if (constraint == Constraint::OpenFileLimit) {
                // The next descriptor the save asks for is the first one over the limit.
                const int lowestFree = open("/dev/null", O_RDONLY);
                close(lowestFree);
                // Descriptor numbers must lie below the limit. If the lowest free one is 5, a
                // limit of 5 leaves 0 to 4 usable, and the next open() fails.
                const rlimit limit{rlim_t(lowestFree), rlim_t(lowestFree)};
                setrlimit(RLIMIT_NOFILE, &limit);
            }
            writeTextFile(MapName, fullMap());
        } catch (const std::exception &error) {
            result = error.what();
        }
        (void)!write(pipeFds[1], result.data(), result.size());
        // Ends the child at once. Returning would run the test's remaining code a second time,
        // including the destructors that remove the temporary folder.
        _exit(0);
    }
    // While the parent held its own copy of the write end, read() would never report the end of
    // the message.
    close(pipeFds[1]);
    // A save that hangs would hang the test; it gets a few seconds.
    QByteArray message;
    char buffer[256];
    pollfd answer{pipeFds[0], POLLIN, 0};
    // Starts above zero so that the loop is entered. Afterwards 0 means that the child closed the
    // pipe, a negative value that read() failed, and a positive one that poll() gave up waiting.
    // The five seconds count anew for each read.
    ssize_t n = 1;
    while (n > 0 && poll(&answer, 1, 5000) == 1) {
        n = read(pipeFds[0], buffer, sizeof buffer);
        message.append(buffer, std::max<ssize_t>(n, 0));
    }
    close(pipeFds[0]);
    if (n > 0)
        kill(pid, SIGKILL);
    int status = 0;
    // Reaps the child in every case, after the kill if it hung. The timeout is reported before the
    // status is looked at, or the test's own SIGKILL would read as a crash of the save.
    waitpid(pid, &status, 0);
    // A child that crashed mid-save must not read as a clean save.
    if (n > 0)
        return "<no answer within 5 s>";
    if (WIFSIGNALED(status))
        return QString("<child killed by signal %1>").arg(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QString("<child exited with %1>").arg(WEXITSTATUS(status));
    return QString::fromUtf8(message);
}

QStringList entries(const QString &directory)
{
    // Hidden is needed because the temporary files of a save begin with a dot. The fixed sort
    // order makes two listings comparable. QDir leaves out device nodes and FIFOs here, so for
    // those fileKind() shows whether the map is still what it was.
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                     QDir::Name);
}

// Nine bytes, far shorter than the new map, so writing the new map over it needs more room on the
// disk.
const QByteArray OldMap = "7\r\n1\r\n2\r\n";

// The starting points that Arrangement::make() can prepare. The two full-disk ones also need a
// mounted FullDisk, filled after the file is made.
enum class Situation {
    Plain,
    WriteProtectedFile,
    FullDisk,
    FolderNotWritable,
    OthersGroupWritableFile,
    FileOfAnotherUser,
    HardLink,
    HardLinkOnFullDisk,
    CharDevice,
    SymlinkToCharDevice,
    FifoWithReader,
    FifoWithStalledReader,
    FifoWithoutReader,
};
// What a reader must find after the save. NewMapsFirstPage is the first 4096 bytes of the new map,
// as much as the stalled FIFO can hold.
enum class Content { OldMap, NewMap, NewMapsFirstPage, Nothing };

// What a save must never change: the kind of file, its owner, group and mode.
struct FileKind
{
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    // The device that a node stands for (st_rdev), not the one that the file is stored on.
    dev_t device = 0;
    bool operator==(const FileKind &) const = default;
};

FileKind fileKind(const QString &path)
{
    // stat() follows symlinks, so for a link to a device this describes the node. A missing file
    // gives all zeros, which equals no existing file because a real mode contains the file type.
    struct stat st;
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_mode, st.st_uid, st.st_gid, st.st_rdev};
}

// QCOMPARE finds this overload by the argument's namespace and prints its text when two kinds
// differ. The mode is shown in octal; QTest frees the returned string.
char *toString(const FileKind &kind)
{
    return QTest::toString(QString("mode %1 owner %2:%3 device %4")
                               .arg(kind.mode, 0, 8)
                               .arg(kind.owner)
                               .arg(kind.group)
                               .arg(kind.device));
}

// The folder and Map.btl as a user finds them, made real: owners, modes,
// links, device nodes and FIFOs.
class Arrangement
{
public:
    explicit Arrangement(const QString &folder) : mapPath(folder + "/" + MapName), m_folder(folder)
    {}
    // The read end stays open until here, so the save finds a reader for its whole duration.
    ~Arrangement()
    {
        if (m_reader >= 0)
            close(m_reader);
    }
    // A copy would close the same descriptor a second time.
    Arrangement(const Arrangement &) = delete;
    Arrangement &operator=(const Arrangement &) = delete;

    // Empty when made, or why it cannot be made here.
    QString make(Situation situation)
    {
        const bool root = geteuid() == 0;
        switch (situation) {
        case Situation::Plain:
        case Situation::FullDisk:
            return writeFile(mapPath, OldMap) ? "" : "<cannot write Map.btl>";
        // As root the folder and the file are handed to Nobody, the user that the child becomes.
        // Without root they belong to the test's user already.
        case Situation::WriteProtectedFile:
            // The folder is the user's own, so only the file's protection can refuse.
            if (!writeFile(mapPath, OldMap) || chmod(folder(), 0755) != 0 ||
                (root &&
                 (chown(folder(), Nobody, Nobody) != 0 || chown(map(), Nobody, Nobody) != 0)) ||
                chmod(map(), 0444) != 0)
                return "<cannot protect Map.btl>";
            return "";
        // The folder stays root's with mode 0755, so Nobody can enter it but not create a file
        // beside the map. Only writing into the existing file can succeed.
        case Situation::FolderNotWritable:
            if (!root)
                return "giving the folder and Map.btl different owners needs root";
            if (!writeFile(mapPath, OldMap) || chmod(folder(), 0755) != 0 ||
                chown(map(), Nobody, Nobody) != 0)
                return "<cannot arrange the folder>";
            return "";
        // Nobody may write the file through its group only. A replacement created by Nobody would
        // belong to Nobody, and the later fileKind() comparison would catch the change of owner.
        case Situation::OthersGroupWritableFile:
            if (!root)
                return "giving Map.btl another owner needs root";
            if (!writeFile(mapPath, OldMap) || chmod(folder(), 0755) != 0 ||
                chown(folder(), Nobody, Nobody) != 0 || chown(map(), 0, Nobody) != 0 ||
                chmod(map(), 0664) != 0)
                return "<cannot arrange the folder>";
            return "";
        // Root can write anything, but a new file made by root would be root's. Owner, group and
        // mode 0640 must all survive the save.
        case Situation::FileOfAnotherUser:
            if (!root)
                return "saving another user's file needs root";
            if (!writeFile(mapPath, OldMap) || chown(map(), Nobody, Nobody) != 0 ||
                chmod(map(), 0640) != 0)
                return "<cannot arrange Map.btl>";
            return "";
        case Situation::HardLink:
        case Situation::HardLinkOnFullDisk:
            // The test reads this second name too. If the save put a new file in place of Map.btl,
            // game.btl would keep the old bytes.
            otherNames = QStringList{"game.btl"};
            return writeFile(mapPath, OldMap) &&
                           link(map(), QFile::encodeName(m_folder + "/game.btl")) == 0
                       ? ""
                       : "<cannot link Map.btl>";
        case Situation::CharDevice:
        case Situation::SymlinkToCharDevice: {
            if (!root)
                return "making a device node needs root";
            // The numbers of /dev/null, in the test's own folder.
            const QString node = situation == Situation::CharDevice ? mapPath : m_folder + "/null";
            if (mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                return "<mknod failed>";
            // The target "null" is relative and resolves in the link's own folder, where the node
            // was just made.
            if (situation == Situation::SymlinkToCharDevice && !QFile::link("null", mapPath))
                return "<cannot link Map.btl>";
            return "";
        }
        case Situation::FifoWithReader:
        case Situation::FifoWithStalledReader:
        case Situation::FifoWithoutReader:
            if (mkfifo(map(), 0666) != 0)
                return "<mkfifo failed>";
            // Opening a FIFO for reading would block until a writer came; O_NONBLOCK returns at
            // once. The reader has to be there before the save starts.
            if (situation != Situation::FifoWithoutReader)
                m_reader = open(map(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            // A reader that reads nothing until the save is over, with room
            // for one page: the map does not fit.
            if (situation == Situation::FifoWithStalledReader &&
                fcntl(m_reader, F_SETPIPE_SZ, 4096) != 4096)
                return "<cannot shrink the FIFO>";
            return "";
        }
        return "<unknown situation>";
    }

    // What a reader gets now. A FIFO is read without blocking: once its
    // writer has gone, that is whatever the save put in.
    QByteArray contentAfter()
    {
        // Reached for the FIFO that had no reader during the save. Opening it without blocking and
        // finding no writer gives an immediate end of file, hence empty content.
        if (m_reader < 0 && S_ISFIFO(fileKind(mapPath).mode))
            m_reader = open(map(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_reader < 0)
            return readFile(mapPath);
        QByteArray bytes;
        char buffer[4096];
        // Ends at end of file or on an error. The bytes are taken out of the FIFO, so a second
        // call would not return them again.
        for (ssize_t n; (n = read(m_reader, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, n);
        return bytes;
    }

    const QString mapPath;
    QStringList otherNames;

private:
    const char *folder() const { return m_folderName.constData(); }
    const char *map() const { return m_mapName.constData(); }

    QString m_folder;
    // Members are initialised in the order they are declared, so m_folder and mapPath must stay
    // above the two encoded names made from them.
    QByteArray m_folderName = QFile::encodeName(m_folder);
    QByteArray m_mapName = QFile::encodeName(mapPath);
    int m_reader = -1;
};

// A tmpfs so small that the map cannot fit once the filler has taken the rest.
class FullDisk
{
public:
    // Mounting needs root; a refusal is kept for isMounted() so that the caller can skip. Mode
    // 0755 lets the unprivileged child enter the folder.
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
        // Unbuffered, so each write reaches the file system and a full disk shows at once as a
        // short write. With 4 KiB pages the 12 KiB hold three: a small Map.btl takes one, and the
        // filler gets 16 blocks of 512 bytes before the next write fails.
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

// Each test works in a temporary folder of its own, so the tests do not depend on their order.
class tst_MapFile : public QObject
{
    Q_OBJECT

private slots:
    void saveInRealFolders_data();
    void saveInRealFolders();
    void failedSaveInADeletedDirectory();
    void saveAfterAFailedSaveSucceeds();
    void savingTwiceGivesIdenticalFiles();
    void symlinkTargetIsReplacedKeepingItsPermissions();
    void killedSavesLeaveACompleteMapAndNoLeftovers();
    void onlyLeftoversOfGoneSavesOnThisHostAreRemoved();
};

void tst_MapFile::saveInRealFolders_data()
{
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<Constraint>("constraint");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Content>("content");

    QTest::newRow("write-protected Map.btl, unprivileged user")
        << Situation::WriteProtectedFile << Constraint::Unprivileged << "File access denied"
        << Content::OldMap;
    // 28 is Linux's ENOSPC, no space left on the device.
    QTest::newRow("full disk") << Situation::FullDisk << Constraint::None << "I/O error 28"
                               << Content::OldMap;
    QTest::newRow("open-file limit reached") << Situation::Plain << Constraint::OpenFileLimit
                                             << "Too many open files" << Content::OldMap;
    QTest::newRow("root's folder, the user's file: written in place")
        << Situation::FolderNotWritable << Constraint::Unprivileged << "" << Content::NewMap;
    QTest::newRow("another user's group-writable file: written in place")
        << Situation::OthersGroupWritableFile << Constraint::Unprivileged << "" << Content::NewMap;
    QTest::newRow("another user's file saved by root keeps owner and mode")
        << Situation::FileOfAnotherUser << Constraint::None << "" << Content::NewMap;
    QTest::newRow("hard link: both names get the new map")
        << Situation::HardLink << Constraint::None << "" << Content::NewMap;
    QTest::newRow("hard link on a full disk: refused before a byte changes")
        << Situation::HardLinkOnFullDisk << Constraint::None << "I/O error 28" << Content::OldMap;
    QTest::newRow("character device: written into, stays a device")
        << Situation::CharDevice << Constraint::None << "" << Content::Nothing;
    QTest::newRow("symlink to a character device")
        << Situation::SymlinkToCharDevice << Constraint::None << "" << Content::Nothing;
    QTest::newRow("FIFO with a reader: the reader gets the map")
        << Situation::FifoWithReader << Constraint::None << "" << Content::NewMap;
    // EAGAIN: the reader took nothing for a second.
    QTest::newRow("FIFO whose reader stalls: an error, not a hang")
        << Situation::FifoWithStalledReader << Constraint::None << "I/O error 11"
        << Content::NewMapsFirstPage;
    // ENXIO: no reader is there to take the map.
    QTest::newRow("FIFO without a reader: an error, not a hang")
        << Situation::FifoWithoutReader << Constraint::None << "I/O error 6" << Content::Nothing;
}

void tst_MapFile::saveInRealFolders()
{
    QFETCH(Situation, situation);
    QFETCH(Constraint, constraint);
    QFETCH(QString, message);
    QFETCH(Content, content);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const bool diskFull =
        situation == Situation::FullDisk || situation == Situation::HardLinkOnFullDisk;
    // Tried for every row, but only the full-disk rows insist on it. The order of these locals
    // matters at the end: the Arrangement closes its FIFO first, then the tmpfs is unmounted,
    // which an open file would prevent, and then the folder is removed.
    FullDisk disk(dir.path());
    if (diskFull && !disk.isMounted())
        QSKIP("mounting a tmpfs needs root");
    Arrangement arranged(dir.path());
    if (const QString missing = arranged.make(situation); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    if (diskFull)
        QVERIFY(disk.fill());
    // Taken after fill(), so that the filler is in both listings and any extra name must come from
    // the save.
    const QStringList before = entries(dir.path());
    const FileKind kindBefore = fileKind(arranged.mapPath);

    QCOMPARE(saveInChild(dir.path(), constraint), message);

    const QByteArray newMap = QByteArray::fromStdString(fullMap());
    const QByteArray expected = content == Content::OldMap             ? OldMap
                                : content == Content::NewMap           ? newMap
                                : content == Content::NewMapsFirstPage ? newMap.left(4096)
                                                                       : QByteArray();
    QCOMPARE(arranged.contentAfter(), expected);
    for (const QString &otherName : arranged.otherNames)
        QCOMPARE(readFile(dir.filePath(otherName)), expected);
    QCOMPARE(fileKind(arranged.mapPath), kindBefore);
    QCOMPARE(entries(dir.path()), before);
}

void tst_MapFile::failedSaveInADeletedDirectory()
{
    QTemporaryDir parent;
    QVERIFY(parent.isValid());
    // A folder inside the temporary one, because the child removes it. The parent must end up
    // empty: a failed save may not bring the folder back.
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
    // Neither the filler nor anything from the failed first save may remain.
    QCOMPARE(entries(dir.path()), QStringList{MapName});
}

void tst_MapFile::savingTwiceGivesIdenticalFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(saveInChild(dir.path(), Constraint::None), QString());
    const QByteArray first = readFile(dir.filePath(MapName));
    QCOMPARE(saveInChild(dir.path(), Constraint::None), QString());

    // The first save creates the file and the second meets an existing one; both must end with the
    // same bytes.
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

    // The link itself must survive, and the new bytes must be in the file it points at.
    QVERIFY(QFileInfo(dir.filePath(MapName)).isSymLink());
    QCOMPARE(readFile(target), QByteArray::fromStdString(fullMap()));
    struct stat st;
    QVERIFY(stat(QFile::encodeName(target).constData(), &st) == 0);
    // The mask drops the file type and leaves the permission bits.
    QCOMPARE(st.st_mode & 07777, 0640u);
    QCOMPARE(entries(dir.filePath("maps")), QStringList{"level1.btl"});
}

void tst_MapFile::killedSavesLeaveACompleteMapAndNoLeftovers()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString mapPath = dir.filePath(MapName);
    QVERIFY(writeFile(mapPath, OldMap));
    const std::string first = fullMap();
    const std::string second = formatMap("5", {0, 0}, {25, 25}, MapGrid{});
    // The contents that a kill may leave: the old map if no save had finished, otherwise one of
    // the two that the child writes in turn. Anything else is a torn file.
    const QList<QByteArray> complete{OldMap, QByteArray::fromStdString(first),
                                     QByteArray::fromStdString(second)};

    for (int kill = 0; kill < 50; ++kill) {
        const pid_t pid = fork();
        if (pid == 0) {
            try {
                if (chdir(QFile::encodeName(dir.path()).constData()) != 0)
                    _exit(2);
                // Runs until killed. Only an exception ends it early, and then the exit code makes
                // the WIFSIGNALED check fail.
                for (;;) {
                    writeTextFile(MapName, first);
                    writeTextFile(MapName, second);
                }
            } catch (...) {
                _exit(1);
            }
        }
        QVERIFY(pid > 0);
        // Between 1 and 20 milliseconds, so that the kills land at different points of a save.
        usleep(QRandomGenerator::global()->bounded(1000u, 20000u));
        ::kill(pid, SIGKILL);
        int status = 0;
        QCOMPARE(waitpid(pid, &status, 0), pid);
        QVERIFY2(WIFSIGNALED(status), "the saving child ended before it was killed");
        const QByteArray found = readFile(mapPath);
        QVERIFY2(complete.contains(found), found.left(200).constData());
    }

    // Killed children cannot tidy up after themselves, so this one undisturbed save has to clear
    // whatever temporary files they left.
    QCOMPARE(saveInChild(dir.path(), Constraint::None), QString());
    QCOMPARE(readFile(mapPath), QByteArray::fromStdString(fullMap()));
    QCOMPARE(entries(dir.path()), QStringList{MapName});
}

void tst_MapFile::onlyLeftoversOfGoneSavesOnThisHostAreRemoved()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    char hostName[256] = {};
    QVERIFY(gethostname(hostName, sizeof hostName - 1) == 0);
    const QString host = QString::fromLocal8Bit(hostName);
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    // Waiting matters: until it is reaped, an ended child still holds its process id and would
    // look alive.
    QCOMPARE(waitpid(gone, nullptr, 0), gone);
    // For process 4711 on host box, number 3, this gives ".Map.btl.box.4711.3.tmp".
    const auto name = [](const QString &stem, const QString &host, pid_t pid, int number) {
        return QString(".%1.%2.%3.%4.tmp").arg(stem, host).arg(pid).arg(number);
    };
    // Two different numbers, so that the clean-up cannot depend on the number being 0.
    const QStringList removed{name(MapName, host, gone, 0), name(MapName, host, gone, 3)};
    const QStringList kept{
        name(MapName, "other-host", gone, 0), // its writer may run over there
        name(MapName, host, getpid(), 0),     // a live writer, here
        name("Other.btl", host, gone, 0),     // not Map.btl's
        QString(".Map.btl.%1.tmp").arg(gone), // not the pattern
    };
    for (const QString &leftover : removed + kept)
        QVERIFY(writeFile(dir.filePath(leftover), "half a map"));

    QCOMPARE(saveInChild(dir.path(), Constraint::None), QString());

    QStringList expected = kept + QStringList{MapName};
    // entries() returns names in sorted order, so the expected list has to be sorted too.
    expected.sort();
    QCOMPARE(entries(dir.path()), expected);
    QCOMPARE(readFile(dir.filePath(MapName)), QByteArray::fromStdString(fullMap()));
}

QTEST_APPLESS_MAIN(tst_MapFile)
#include "tst_mapfile.moc"
