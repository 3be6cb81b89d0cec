#include "AnswerFromChild.h"
#include "EInOutError.h"
#include "MapFormat.h"
#include "RealFolders.h"
#include "TextFile.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <seccomp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

// Every failure here is a real one: a real read-only file, a really full disk,
// a real open-file limit, real FAT and ext4 filesystems, the kernel's own link
// protections, a system call that the kernel really refuses. Saves run in a
// child process so that the limits, the filters and the dropped privileges
// stay there.

namespace {

const char *const MapName = "Map.btl";
const uid_t Nobody = 65534;
// A user who shares the sticky folder and plants files there.
const uid_t Intruder = 4321;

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
    // A tank count long enough that the map outgrows a 4 KiB page: written in
    // place, it cannot fit in the room the old map's last block leaves.
    return formatMap(std::string(200, '9'), {100, 100}, {200, 200}, model.cells());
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

enum class Constraint {
    None,
    Unprivileged,
    OpenFileLimit,
    DeletedDirectory,
    FchmodFails,
    // As on a filesystem that cannot store the mode it is asked for.
    FchmodNotPermitted,
    // As on a filesystem without unnamed files, and killed at the first
    // moment that the named temporary file could be seen before it is complete.
    KilledBeforeTheMapIsComplete,
};

// The kernel itself refuses or ends what the save asks for.
bool confine(Constraint constraint)
{
    const bool fchmodFails =
        constraint == Constraint::FchmodFails || constraint == Constraint::FchmodNotPermitted;
    if (!fchmodFails && constraint != Constraint::KilledBeforeTheMapIsComplete)
        return true;
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (!filter)
        return false;
    bool added = false;
    if (fchmodFails) {
        const uint32_t refusal =
            SCMP_ACT_ERRNO(constraint == Constraint::FchmodFails ? EIO : EPERM);
        added = seccomp_rule_add(filter, refusal, SCMP_SYS(fchmod), 0) == 0 &&
                seccomp_rule_add(filter, refusal, SCMP_SYS(fchmodat), 0) == 0;
    } else {
        const auto unnamed = [&](int call, unsigned flagsArgument) {
            return seccomp_rule_add(
                       filter, SCMP_ACT_ERRNO(EOPNOTSUPP), call, 1,
                       scmp_arg_cmp{flagsArgument, SCMP_CMP_MASKED_EQ, O_TMPFILE, O_TMPFILE}) == 0;
        };
        added = unnamed(SCMP_SYS(openat), 2) && unnamed(SCMP_SYS(open), 1) &&
                seccomp_rule_add(filter, SCMP_ACT_KILL_PROCESS, SCMP_SYS(fchmod), 0) == 0 &&
                seccomp_rule_add(filter, SCMP_ACT_KILL_PROCESS, SCMP_SYS(fchmodat), 0) == 0 &&
                seccomp_rule_add(filter, SCMP_ACT_KILL_PROCESS, SCMP_SYS(write), 0) == 0;
    }
    const bool loaded = added && seccomp_load(filter) == 0;
    seccomp_release(filter);
    return loaded;
}

// Gives the calling process a computer name of its own: a UTS namespace.
bool nameThisComputer(const QString &name)
{
    const QByteArray bytes = name.toLocal8Bit();
    return unshare(CLONE_NEWUTS) == 0 && sethostname(bytes.constData(), bytes.size()) == 0;
}

// Saves Map.btl in directory under the constraint, in the child that
// saveInChild starts, and returns the error text, or an empty string when the
// save succeeded. Given a computer name, it saves on a computer of that name.
// UBSan checks a vptr through a pipe of its own, which the open-file limit
// denies it, so that check is off here.
__attribute__((no_sanitize("vptr"))) std::string saveUnder(const QString &directory,
                                                           Constraint constraint,
                                                           const std::string &map,
                                                           const QString &computer)
{
    std::string result;
    try {
        if (chdir(QFile::encodeName(directory).constData()) != 0)
            throw std::runtime_error("<chdir failed>");
        if (!computer.isEmpty() && !nameThisComputer(computer))
            throw std::runtime_error("<could not name the computer>");
        if (constraint == Constraint::Unprivileged && geteuid() == 0) {
            if (setgid(Nobody) != 0 || setuid(Nobody) != 0)
                throw std::runtime_error("<could not drop privileges>");
        }
        if (!confine(constraint))
            throw std::runtime_error("<could not load the seccomp filter>");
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
        writeTextFile(MapName, map);
    } catch (const std::exception &error) {
        result = error.what();
    }
    return result;
}

// The save in a child process, so that the constraint stays there; a save
// that hangs would hang the test, so it gets a few seconds.
QString saveInChild(const QString &directory, Constraint constraint,
                    const std::string &map = fullMap(), const QString &computer = {})
{
    return QString::fromStdString(
        answerFromChild([&] { return saveUnder(directory, constraint, map, computer); }, 5));
}

QStringList entries(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                     QDir::Name);
}

const QByteArray OldMap = "7\r\n1\r\n2\r\n";
// Longer than the new map: written in place, its tail must not stay behind.
const QByteArray LongOldMap = QByteArray(20000, '3') + "\r\n";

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
    FifoWhoseReaderLeaves,
    NoMapInFolderNotWritable,
    DropBox,
};
enum class Content { OldMap, NewMap, NewMapsFirstPage, Nothing, NoFile };

// What a save must never change: the kind of file, its owner, group and mode.
struct FileKind
{
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    dev_t device = 0;
    bool operator==(const FileKind &) const = default;
};

FileKind fileKind(const QString &path)
{
    struct stat st;
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_mode, st.st_uid, st.st_gid, st.st_rdev};
}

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
    Arrangement(const QString &folder, const QByteArray &oldMap)
        : mapPath(folder + "/" + MapName), m_folder(folder), m_oldMap(oldMap)
    {}
    ~Arrangement()
    {
        if (m_reader >= 0)
            close(m_reader);
        if (m_readerProcess > 0) {
            kill(m_readerProcess, SIGKILL);
            waitpid(m_readerProcess, nullptr, 0);
        }
    }
    Arrangement(const Arrangement &) = delete;
    Arrangement &operator=(const Arrangement &) = delete;

    // Empty when made, or why it cannot be made here.
    QString make(Situation situation)
    {
        const bool root = geteuid() == 0;
        switch (situation) {
        case Situation::Plain:
        case Situation::FullDisk:
            return writeFile(mapPath, m_oldMap) && chmod(map(), 0644) == 0
                       ? ""
                       : "<cannot write Map.btl>";
        case Situation::WriteProtectedFile:
            // The folder is the user's own, so only the file's protection can refuse.
            if (!writeFile(mapPath, m_oldMap) || chmod(folder(), 0755) != 0 ||
                (root &&
                 (chown(folder(), Nobody, Nobody) != 0 || chown(map(), Nobody, Nobody) != 0)) ||
                chmod(map(), 0444) != 0)
                return "<cannot protect Map.btl>";
            return "";
        case Situation::FolderNotWritable:
            if (!root)
                return "giving the folder and Map.btl different owners needs root";
            if (!writeFile(mapPath, m_oldMap) || chmod(folder(), 0755) != 0 ||
                chown(map(), Nobody, Nobody) != 0)
                return "<cannot arrange the folder>";
            return "";
        case Situation::OthersGroupWritableFile:
            if (!root)
                return "giving Map.btl another owner needs root";
            if (!writeFile(mapPath, m_oldMap) || chmod(folder(), 0755) != 0 ||
                chown(folder(), Nobody, Nobody) != 0 || chown(map(), 0, Nobody) != 0 ||
                chmod(map(), 0664) != 0)
                return "<cannot arrange the folder>";
            return "";
        case Situation::FileOfAnotherUser:
            if (!root)
                return "saving another user's file needs root";
            if (!writeFile(mapPath, m_oldMap) || chown(map(), Nobody, Nobody) != 0 ||
                chmod(map(), 0640) != 0)
                return "<cannot arrange Map.btl>";
            return "";
        case Situation::HardLink:
        case Situation::HardLinkOnFullDisk:
            otherNames = QStringList{"game.btl"};
            return writeFile(mapPath, m_oldMap) &&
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
            if (situation == Situation::SymlinkToCharDevice && !QFile::link("null", mapPath))
                return "<cannot link Map.btl>";
            return "";
        }
        case Situation::FifoWithReader:
        case Situation::FifoWithStalledReader:
        case Situation::FifoWithoutReader:
            if (mkfifo(map(), 0666) != 0)
                return "<mkfifo failed>";
            if (situation != Situation::FifoWithoutReader)
                m_reader = open(map(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            // A reader that reads nothing until the save is over, with room
            // for one page: the map does not fit.
            if (situation == Situation::FifoWithStalledReader &&
                fcntl(m_reader, F_SETPIPE_SZ, 4096) != 4096)
                return "<cannot shrink the FIFO>";
            return "";
        case Situation::FifoWhoseReaderLeaves:
            if (mkfifo(map(), 0666) != 0)
                return "<mkfifo failed>";
            return startLeavingReader();
        case Situation::NoMapInFolderNotWritable:
            // Root's folder for nobody; the user's own read-only folder otherwise.
            return chmod(folder(), root ? 0755 : 0555) == 0 ? "" : "<cannot protect the folder>";
        case Situation::DropBox:
            // Root's folder that the user may enter and write but not list,
            // the user's own map in it.
            if (!root)
                return "a folder of another owner's needs root";
            if (!writeFile(mapPath, m_oldMap) || chmod(map(), 0644) != 0 ||
                chown(map(), Nobody, Nobody) != 0 || chmod(folder(), 0733) != 0)
                return "<cannot arrange the drop box>";
            return "";
        }
        return "<unknown situation>";
    }

    // What a reader gets now. A FIFO is read without blocking: once its
    // writer has gone, that is whatever the save put in.
    QByteArray contentAfter()
    {
        if (m_reader < 0 && S_ISFIFO(fileKind(mapPath).mode))
            m_reader = open(map(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_reader < 0)
            return readFile(mapPath);
        QByteArray bytes;
        char buffer[4096];
        for (ssize_t n; (n = read(m_reader, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, n);
        return bytes;
    }

    const QString mapPath;
    QStringList otherNames;

private:
    const char *folder() const { return m_folderName.constData(); }
    const char *map() const { return m_mapName.constData(); }

    // A reader in a process of its own: a reader open in this process would
    // stay open in the saving child, which is forked from it. It takes a
    // little of the map once the save has begun, and leaves while the save
    // waits for room.
    QString startLeavingReader()
    {
        int ready[2];
        if (pipe(ready) != 0)
            return "<no pipe>";
        m_readerProcess = fork();
        if (m_readerProcess == 0) {
            close(ready[0]);
            const int fifo = open(map(), O_RDONLY | O_NONBLOCK);
            if (fifo < 0 || fcntl(fifo, F_SETPIPE_SZ, 4096) != 4096)
                _exit(1);
            (void)!write(ready[1], "r", 1);
            pollfd data{fifo, POLLIN, 0};
            poll(&data, 1, 5000);
            usleep(200 * 1000);
            char some[100];
            (void)!read(fifo, some, sizeof some);
            _exit(0);
        }
        close(ready[1]);
        char answer = 0;
        const bool started = m_readerProcess > 0 && read(ready[0], &answer, 1) == 1;
        close(ready[0]);
        return started ? "" : "<the reader did not start>";
    }

    QString m_folder;
    QByteArray m_oldMap;
    QByteArray m_folderName = QFile::encodeName(m_folder);
    QByteArray m_mapName = QFile::encodeName(mapPath);
    int m_reader = -1;
    pid_t m_readerProcess = -1;
};

// A tmpfs so small that the map cannot fit once the filler has taken the rest.
class FullDisk
{
public:
    FullDisk(const QString &mountPoint, bool wanted) : m_mountPoint(mountPoint)
    {
        m_mounted = wanted && mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0,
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

// Writes blocks into a filler file until the filesystem takes no more.
bool fill(const QString &folder)
{
    QFile filler(folder + "/filler");
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(512, 'x');
    while (filler.write(block) == block.size()) {
    }
    return true;
}

// Fills the filesystem, then gives back this much room.
bool leaveFree(const QString &folder, qint64 room)
{
    QFile filler(folder + "/filler");
    return fill(folder) && filler.resize(filler.size() - room);
}

bool owned(const QString &path, uid_t owner)
{
    return lchown(QFile::encodeName(path).constData(), owner, owner) == 0;
}

// Every extended attribute of path, the ACL among them, as the kernel stores it.
QMap<QByteArray, QByteArray> attributes(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    QMap<QByteArray, QByteArray> found;
    QByteArray names(65536, '\0');
    const ssize_t size = listxattr(name.constData(), names.data(), names.size());
    for (const QByteArray &attribute : names.left(std::max<ssize_t>(size, 0)).split('\0')) {
        if (attribute.isEmpty())
            continue;
        QByteArray value(65536, '\0');
        const ssize_t length =
            getxattr(name.constData(), attribute.constData(), value.data(), value.size());
        found.insert(attribute, value.left(std::max<ssize_t>(length, 0)));
    }
    return found;
}

// Whether the shell, as nobody, may open path for writing, as "echo >> path"
// would, without writing a byte.
bool shellMayWrite(const QString &path)
{
    return runProgram("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "sh", "-c",
                                  "exec 3>>'" + path + "'"})
        .isEmpty();
}

} // namespace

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
    void onlyLeftoversOfGoneSavesOnThisHostAreRemoved_data();
    void onlyLeftoversOfGoneSavesOnThisHostAreRemoved();
    void saveRefusesWhatTheShellWould_data();
    void saveRefusesWhatTheShellWould();
    void saveKeepsAclAndAttributes_data();
    void saveKeepsAclAndAttributes();
    void temporaryFileIsTheOwnersAlone_data();
    void temporaryFileIsTheOwnersAlone();
    void saveOnFat_data();
    void saveOnFat();
    void failedInPlaceSaveGivesBackTheRoom();
};

void tst_MapFile::saveInRealFolders_data()
{
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<Constraint>("constraint");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Content>("content");
    QTest::addColumn<QByteArray>("oldMap");

    QTest::newRow("write-protected Map.btl, unprivileged user")
        << Situation::WriteProtectedFile << Constraint::Unprivileged << "File access denied"
        << Content::OldMap << OldMap;
    QTest::newRow("full disk") << Situation::FullDisk << Constraint::None << "I/O error 28"
                               << Content::OldMap << OldMap;
    QTest::newRow("open-file limit reached") << Situation::Plain << Constraint::OpenFileLimit
                                             << "Too many open files" << Content::OldMap << OldMap;
    QTest::newRow("root's folder, the user's file: written in place")
        << Situation::FolderNotWritable << Constraint::Unprivileged << "" << Content::NewMap
        << OldMap;
    QTest::newRow("another user's group-writable file: written in place")
        << Situation::OthersGroupWritableFile << Constraint::Unprivileged << "" << Content::NewMap
        << OldMap;
    QTest::newRow("another user's file saved by root keeps owner and mode")
        << Situation::FileOfAnotherUser << Constraint::None << "" << Content::NewMap << OldMap;
    QTest::newRow("hard link: both names get the new map")
        << Situation::HardLink << Constraint::None << "" << Content::NewMap << OldMap;
    QTest::newRow("hard link on a full disk: refused before a byte changes")
        << Situation::HardLinkOnFullDisk << Constraint::None << "I/O error 28" << Content::OldMap
        << OldMap;
    QTest::newRow("character device: written into, stays a device")
        << Situation::CharDevice << Constraint::None << "" << Content::Nothing << OldMap;
    QTest::newRow("symlink to a character device")
        << Situation::SymlinkToCharDevice << Constraint::None << "" << Content::Nothing << OldMap;
    QTest::newRow("FIFO with a reader: the reader gets the map")
        << Situation::FifoWithReader << Constraint::None << "" << Content::NewMap << OldMap;
    // EAGAIN: the reader took nothing for a second.
    QTest::newRow("FIFO whose reader stalls: an error, not a hang")
        << Situation::FifoWithStalledReader << Constraint::None << "I/O error 11"
        << Content::NewMapsFirstPage << OldMap;
    // ENXIO: no reader is there to take the map.
    QTest::newRow("FIFO without a reader: an error, not a hang")
        << Situation::FifoWithoutReader << Constraint::None << "I/O error 6" << Content::Nothing
        << OldMap;

    // Each way of writing in place, over an old map longer than the new one.
    QTest::newRow("hard link, longer old map: no tail left")
        << Situation::HardLink << Constraint::None << "" << Content::NewMap << LongOldMap;
    QTest::newRow("root's folder, the user's file, longer old map: no tail left")
        << Situation::FolderNotWritable << Constraint::Unprivileged << "" << Content::NewMap
        << LongOldMap;
    QTest::newRow("another user's group-writable file, longer old map: no tail left")
        << Situation::OthersGroupWritableFile << Constraint::Unprivileged << "" << Content::NewMap
        << LongOldMap;
    // EPIPE, and no SIGPIPE to end the editor.
    QTest::newRow("FIFO whose reader leaves mid-save")
        << Situation::FifoWhoseReaderLeaves << Constraint::None << "I/O error 32"
        << Content::Nothing << OldMap;
    QTest::newRow("new map in a folder that takes no new file, unprivileged user")
        << Situation::NoMapInFolderNotWritable << Constraint::Unprivileged << "File access denied"
        << Content::NoFile << OldMap;
    // The new file starts as the owner's alone, so the map's 0644 must be set.
    QTest::newRow("fchmod refused by the kernel: the old map and its mode stay")
        << Situation::Plain << Constraint::FchmodFails << "I/O error 5" << Content::OldMap
        << OldMap;
    // EPERM: the mode cannot be given to a new file, so the map is written in place.
    QTest::newRow("fchmod not permitted: written in place, the mode stays")
        << Situation::Plain << Constraint::FchmodNotPermitted << "" << Content::NewMap << OldMap;
    // The folder can be opened only as a place, not listed, as the shell needs no more.
    QTest::newRow("a drop box (mode 0733): replaced as the shell may write it")
        << Situation::DropBox << Constraint::Unprivileged << "" << Content::NewMap << OldMap;
}

void tst_MapFile::saveInRealFolders()
{
    QFETCH(Situation, situation);
    QFETCH(Constraint, constraint);
    QFETCH(QString, message);
    QFETCH(Content, content);
    QFETCH(QByteArray, oldMap);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const bool diskFull =
        situation == Situation::FullDisk || situation == Situation::HardLinkOnFullDisk;
    FullDisk disk(dir.path(), diskFull);
    if (diskFull && !disk.isMounted())
        QSKIP("mounting a tmpfs needs root");
    Arrangement arranged(dir.path(), oldMap);
    if (const QString missing = arranged.make(situation); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    if (diskFull)
        QVERIFY(disk.fill());
    const QStringList before = entries(dir.path());
    const FileKind kindBefore = fileKind(arranged.mapPath);
    if (situation == Situation::DropBox)
        QVERIFY2(shellMayWrite(arranged.mapPath), "the shell may not write Map.btl there either");

    QCOMPARE(saveInChild(dir.path(), constraint), message);

    const QByteArray newMap = QByteArray::fromStdString(fullMap());
    const QByteArray expected = content == Content::OldMap             ? oldMap
                                : content == Content::NewMap           ? newMap
                                : content == Content::NewMapsFirstPage ? newMap.left(4096)
                                                                       : QByteArray();
    if (content == Content::NoFile)
        QVERIFY(!QFileInfo::exists(arranged.mapPath));
    else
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
    const QString doomed = parent.filePath("doomed");
    QVERIFY(QDir().mkdir(doomed));

    QCOMPARE(saveInChild(doomed, Constraint::DeletedDirectory), QString("File not found"));
    QCOMPARE(entries(parent.path()), QStringList());
}

void tst_MapFile::saveAfterAFailedSaveSucceeds()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FullDisk disk(dir.path(), true);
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

void tst_MapFile::killedSavesLeaveACompleteMapAndNoLeftovers()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString mapPath = dir.filePath(MapName);
    QVERIFY(writeFile(mapPath, OldMap));
    const std::string first = fullMap();
    const std::string second = formatMap("5", {0, 0}, {25, 25}, MapGrid{});
    const QList<QByteArray> complete{OldMap, QByteArray::fromStdString(first),
                                     QByteArray::fromStdString(second)};

    for (int kill = 0; kill < 50; ++kill) {
        const pid_t pid = fork();
        if (pid == 0) {
            try {
                if (chdir(QFile::encodeName(dir.path()).constData()) != 0)
                    _exit(2);
                for (;;) {
                    writeTextFile(MapName, first);
                    writeTextFile(MapName, second);
                }
            } catch (...) {
                _exit(1);
            }
        }
        QVERIFY(pid > 0);
        usleep(QRandomGenerator::global()->bounded(1000u, 20000u));
        ::kill(pid, SIGKILL);
        int status = 0;
        QCOMPARE(waitpid(pid, &status, 0), pid);
        QVERIFY2(WIFSIGNALED(status), "the saving child ended before it was killed");
        const QByteArray found = readFile(mapPath);
        QVERIFY2(complete.contains(found), found.left(200).constData());
    }

    QCOMPARE(saveInChild(dir.path(), Constraint::None), QString());
    QCOMPARE(readFile(mapPath), QByteArray::fromStdString(fullMap()));
    QCOMPARE(entries(dir.path()), QStringList{MapName});
}

void tst_MapFile::onlyLeftoversOfGoneSavesOnThisHostAreRemoved_data()
{
    QTest::addColumn<QString>("computer");

    QTest::newRow("this computer's own name") << QString();
    // A leftover's name is read from its end: the computer's name has dots.
    QTest::newRow("a dotted name, with a killed save's leftover") << QString("pc.example.com");
}

// Saves run on a computer of the row's name, in a UTS namespace of their own.
void tst_MapFile::onlyLeftoversOfGoneSavesOnThisHostAreRemoved()
{
    QFETCH(QString, computer);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!computer.isEmpty() && geteuid() != 0)
        QSKIP("naming the computer needs root");
    char hostName[256] = {};
    QVERIFY(gethostname(hostName, sizeof hostName - 1) == 0);
    const QString host = computer.isEmpty() ? QString::fromLocal8Bit(hostName) : computer;
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    QCOMPARE(waitpid(gone, nullptr, 0), gone);
    const auto name = [](const QString &stem, const QString &host, pid_t pid, int number) {
        return QString(".%1.%2.%3.%4.tmp").arg(stem, host).arg(pid).arg(number);
    };
    QStringList removed{name(MapName, host, gone, 0), name(MapName, host, gone, 3)};
    if (!computer.isEmpty()) {
        // A save killed half-way leaves its named temporary file.
        const QString killed =
            saveInChild(dir.path(), Constraint::KilledBeforeTheMapIsComplete, fullMap(), computer);
        if (killed == "<could not name the computer>")
            QSKIP("this machine gives no UTS namespace of one's own");
        QCOMPARE(killed, QString("<child killed by signal %1>").arg(SIGSYS));
        const QStringList leftover = entries(dir.path());
        QCOMPARE(leftover.size(), 1);
        QVERIFY2(leftover.first().startsWith(".Map.btl." + computer + "."),
                 qPrintable(leftover.first()));
        removed += leftover;
    }
    const QStringList kept{
        name(MapName, "other-host", gone, 0), // its writer may run over there
        name(MapName, host, getpid(), 0),     // a live writer, here
        name("Other.btl", host, gone, 0),     // not Map.btl's
        QString(".Map.btl.%1.tmp").arg(gone), // not the pattern
    };
    for (const QString &leftover : removed + kept) {
        if (!QFileInfo::exists(dir.filePath(leftover)))
            QVERIFY(writeFile(dir.filePath(leftover), "half a map"));
    }

    QCOMPARE(saveInChild(dir.path(), Constraint::None, fullMap(), computer), QString());

    QStringList expected = kept + QStringList{MapName};
    expected.sort();
    QCOMPARE(entries(dir.path()), expected);
    QCOMPARE(readFile(dir.filePath(MapName)), QByteArray::fromStdString(fullMap()));
}

enum class Plant { IntrudersSymlink, OwnSymlink, IntrudersFile, IntrudersFifo, OwnFifo };

void tst_MapFile::saveRefusesWhatTheShellWould_data()
{
    QTest::addColumn<Plant>("plant");
    QTest::addColumn<QString>("message");

    // fs.protected_symlinks
    QTest::newRow("another user's symlink to the user's own file: refused")
        << Plant::IntrudersSymlink << "File access denied";
    QTest::newRow("the user's own symlink: followed") << Plant::OwnSymlink << "";
    // fs.protected_regular
    QTest::newRow("another user's mode-666 file: refused")
        << Plant::IntrudersFile << "File access denied";
    // fs.protected_fifos
    QTest::newRow("another user's FIFO with a reader: refused")
        << Plant::IntrudersFifo << "File access denied";
    QTest::newRow("the user's own FIFO with a reader: written") << Plant::OwnFifo << "";
}

// A sticky folder that everyone may write, like /tmp; the user is nobody,
// the intruder another user. The link protections are Debian's.
void tst_MapFile::saveRefusesWhatTheShellWould()
{
    QFETCH(Plant, plant);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    DebianLinkProtection protection;
    if (!protection.whyNot().isEmpty())
        QSKIP(qPrintable(protection.whyNot()));
    const QString shared = dir.path();
    const QString mapPath = dir.filePath(MapName);
    QVERIFY(chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    // The user's own file, in a folder of the user's own.
    const QString secret = dir.filePath("home/secret.txt");
    QVERIFY(QDir(shared).mkdir("home"));
    QVERIFY(writeFile(secret, "the user's own words\n"));
    QVERIFY(owned(dir.filePath("home"), Nobody) && owned(secret, Nobody));

    const bool symlink = plant == Plant::IntrudersSymlink || plant == Plant::OwnSymlink;
    const bool fifo = plant == Plant::IntrudersFifo || plant == Plant::OwnFifo;
    const uid_t planter = plant == Plant::OwnSymlink || plant == Plant::OwnFifo ? Nobody : Intruder;
    if (symlink)
        QVERIFY(QFile::link("home/secret.txt", mapPath));
    else if (fifo)
        QVERIFY(mkfifo(QFile::encodeName(mapPath).constData(), 0666) == 0);
    else
        QVERIFY(writeFile(mapPath, OldMap));
    QVERIFY(owned(mapPath, planter));
    QVERIFY(symlink || chmod(QFile::encodeName(mapPath).constData(), 0666) == 0);
    const int reader =
        fifo ? open(QFile::encodeName(mapPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    QVERIFY(reader >= 0 || !fifo);
    const auto content = [&] {
        if (!fifo)
            return readFile(symlink ? secret : mapPath);
        QByteArray bytes;
        char buffer[4096];
        for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, n);
        return bytes;
    };
    const QByteArray before = content();
    const QStringList entriesBefore = entries(shared);

    QCOMPARE(shellMayWrite(mapPath), message.isEmpty());
    QCOMPARE(saveInChild(shared, Constraint::Unprivileged), message);

    const QByteArray after = content();
    if (reader >= 0)
        close(reader);
    QCOMPARE(after, message.isEmpty() ? QByteArray::fromStdString(fullMap()) : before);
    QVERIFY(QFileInfo(mapPath).isSymLink() == symlink);
    QCOMPARE(entries(shared), entriesBefore);
    QCOMPARE(entries(dir.filePath("home")), QStringList{"secret.txt"});
}

enum class Access {
    AclAndAttribute,
    AclAndAttributeFromOverlaysLowerLayer,
    FoldersDefaultAcl,
    AttributeOnlyRootMaySet,
};

void tst_MapFile::saveKeepsAclAndAttributes_data()
{
    QTest::addColumn<Access>("access");

    QTest::newRow("ACL and a user attribute: kept, no access widened") << Access::AclAndAttribute;
    QTest::newRow("the same on overlayfs, the map from the lower layer")
        << Access::AclAndAttributeFromOverlaysLowerLayer;
    QTest::newRow("a folder's default ACL: not added to the map") << Access::FoldersDefaultAcl;
    QTest::newRow("an attribute only root may set: written in place, kept")
        << Access::AttributeOnlyRootMaySet;
}

// The user's own map in the user's own folder; nobody when run as root.
void tst_MapFile::saveKeepsAclAndAttributes()
{
    QFETCH(Access, access);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const bool overlay = access == Access::AclAndAttributeFromOverlaysLowerLayer;
    std::optional<OverlayMount> layers;
    if (overlay && !layers.emplace(dir.path()).whyNot().isEmpty())
        QSKIP(qPrintable(layers->whyNot()));
    // The map is arranged in the lower layer and saved through the overlay.
    QString folder = overlay ? layers->lower() : dir.path();
    QString mapPath = folder + "/" + MapName;
    QVERIFY(writeFile(mapPath, OldMap));
    QVERIFY(chmod(QFile::encodeName(mapPath).constData(), 0664) == 0);
    const bool root = geteuid() == 0;
    if (root)
        QVERIFY(owned(folder, Nobody) && owned(mapPath, Nobody));
    QString whyNot;
    switch (access) {
    case Access::AclAndAttribute:
    case Access::AclAndAttributeFromOverlaysLowerLayer:
        // The group bits of the mode are the ACL's mask: rw-, where the group has r--.
        whyNot = runProgram("setfacl", {"-m", "u:4321:rw-,g::r--,m::rw-", mapPath});
        if (whyNot.isEmpty())
            whyNot = runProgram("setfattr", {"-n", "user.note", "-v", "level one", mapPath});
        break;
    case Access::FoldersDefaultAcl:
        whyNot = runProgram("setfacl", {"-d", "-m", "u:4321:rwx", folder});
        break;
    case Access::AttributeOnlyRootMaySet:
        whyNot = root ? runProgram("setfattr", {"-n", "security.note", "-v", "x", mapPath})
                      : "setting a security attribute needs root";
        break;
    }
    if (!whyNot.isEmpty())
        QSKIP(qPrintable(whyNot));
    if (overlay) {
        layers->mount(Nobody);
        if (!layers->whyNot().isEmpty())
            QSKIP(qPrintable(layers->whyNot()));
        folder = layers->path();
        mapPath = folder + "/" + MapName;
    }
    const auto attributesBefore = attributes(mapPath);
    QVERIFY(!attributesBefore.isEmpty() || access == Access::FoldersDefaultAcl);
    const FileKind kindBefore = fileKind(mapPath);

    QCOMPARE(saveInChild(folder, Constraint::Unprivileged), QString());

    QCOMPARE(readFile(mapPath), QByteArray::fromStdString(fullMap()));
    QCOMPARE(attributes(mapPath), attributesBefore);
    QCOMPARE(fileKind(mapPath), kindBefore);
    QCOMPARE(entries(folder), QStringList{MapName});
}

void tst_MapFile::temporaryFileIsTheOwnersAlone_data()
{
    QTest::addColumn<int>("mapMode");

    QTest::newRow("Map.btl is the owner's alone") << 0600;
    QTest::newRow("Map.btl is readable by all") << 0644;
}

// Killed where the named temporary file could first be seen before it is
// complete: it is the owner's alone, and the map is untouched.
void tst_MapFile::temporaryFileIsTheOwnersAlone()
{
    QFETCH(int, mapMode);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString mapPath = dir.filePath(MapName);
    QVERIFY(writeFile(mapPath, OldMap));
    QVERIFY(chmod(QFile::encodeName(mapPath).constData(), mode_t(mapMode)) == 0);

    QCOMPARE(saveInChild(dir.path(), Constraint::KilledBeforeTheMapIsComplete),
             QString("<child killed by signal %1>").arg(SIGSYS));

    QCOMPARE(readFile(mapPath), OldMap);
    const QStringList leftovers =
        entries(dir.path()).filter(QRegularExpression("^\\.Map\\.btl\\..*\\.tmp$"));
    QCOMPARE(leftovers.size(), 1);
    QCOMPARE(fileKind(dir.filePath(leftovers.first())).mode & 07777, mode_t(0600));
}

void tst_MapFile::saveOnFat_data()
{
    QTest::addColumn<bool>("full");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("every save works, not only the first") << false << QStringList{"", "", ""};
    QTest::newRow("full, no Map.btl yet: disk full") << true << QStringList{"I/O error 28"};
}

// fusefat stores no modes, owners or unnamed files.
void tst_MapFile::saveOnFat()
{
    QFETCH(bool, full);
    QFETCH(QStringList, messages);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FatMount fat(dir.path(), 512);
    if (!fat.whyNot().isEmpty())
        QSKIP(qPrintable(fat.whyNot()));
    if (full)
        QVERIFY(fill(fat.path()));
    const QStringList before = entries(fat.path());

    for (const QString &message : messages)
        QCOMPARE(saveInChild(fat.path(), Constraint::None), message);

    if (full) {
        QCOMPARE(entries(fat.path()), before);
    } else {
        QCOMPARE(readFile(fat.path() + "/" + MapName), QByteArray::fromStdString(fullMap()));
        QCOMPARE(entries(fat.path()), QStringList{MapName});
    }
}

// On ext4, a reservation that fails half-way keeps the blocks it took.
void tst_MapFile::failedInPlaceSaveGivesBackTheRoom()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Ext4Mount disk(dir.path(), 8192);
    if (!disk.whyNot().isEmpty())
        QSKIP(qPrintable(disk.whyNot()));
    const QString mapPath = disk.path() + "/" + MapName;
    const QString linked = disk.path() + "/game.btl";
    QVERIFY(writeFile(mapPath, OldMap));
    // A hard link: the map is written in place.
    QVERIFY(link(QFile::encodeName(mapPath).constData(), QFile::encodeName(linked).constData()) ==
            0);
    QVERIFY(leaveFree(disk.path(), 60 * 1024));
    const auto room = [&] {
        struct stat map;
        struct statvfs disk;
        const QByteArray path = QFile::encodeName(mapPath);
        if (stat(path.constData(), &map) != 0 || statvfs(path.constData(), &disk) != 0)
            return QPair<qint64, qint64>(-1, -1);
        return QPair<qint64, qint64>(map.st_blocks, disk.f_bfree);
    };
    const auto roomBefore = room();
    const std::string tooLarge = formatMap(std::string(100000, '9'), {0, 0}, {25, 25}, MapGrid{});

    QCOMPARE(saveInChild(disk.path(), Constraint::None, tooLarge), QString("I/O error 28"));

    QCOMPARE(readFile(mapPath), OldMap);
    QCOMPARE(room(), roomBefore);
    // With the room back, a map that fits is saved by replacing.
    QVERIFY(QFile::remove(linked));
    QCOMPARE(saveInChild(disk.path(), Constraint::None), QString());
    QCOMPARE(readFile(mapPath), QByteArray::fromStdString(fullMap()));
}

QTEST_APPLESS_MAIN(tst_MapFile)
#include "tst_mapfile.moc"
