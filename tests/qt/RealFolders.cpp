/*
 * Mounts real filesystems for tests and changes kernel link protections by running system tools
 * and writing to /proc, and undoes both in destructors. For a mount, an empty m_whyNot means that
 * all went well so far; later steps are skipped once it holds a reason, so the first obstacle is
 * the one kept. The base constructor prepares the mount point, derived constructors add their own
 * checks, and m_mounted tells the destructor whether to unmount. The overlay is mounted by a
 * separate mount() call after construction.
 */
#include "RealFolders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <sys/mount.h>
#include <unistd.h>

QString runProgram(const QString &program, const QStringList &arguments)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return program + " is not installed";
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // After 20 seconds the function gives up, and destroying the QProcess on return kills a
    // program still running.
    if (!process.waitForFinished(20000))
        return program + " did not finish";
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    const QString said = QString::fromLocal8Bit(process.readAll()).trimmed();
    return program + " failed: " + (said.isEmpty() ? "no message" : said);
}

Mount::Mount(const QString &folder) : m_image(folder + "/image"), m_mountPoint(folder + "/mnt")
{
    if (geteuid() != 0)
        m_whyNot = "mounting a filesystem needs root";
    else if (!QDir().mkpath(m_mountPoint))
        m_whyNot = "cannot make the mount point";
}

Mount::~Mount()
{
    // A FUSE server that hangs must not keep the folder: detached, it goes
    // once nothing uses it.
    const QByteArray mountPoint = QFile::encodeName(m_mountPoint);
    if (m_mounted && umount2(mountPoint.constData(), 0) != 0)
        umount2(mountPoint.constData(), MNT_DETACH);
}

// Each list holds a program followed by its arguments. The mount is tried only if making the image
// succeeded, and its result decides m_mounted.
void Mount::mountImage(const QStringList &make, const QStringList &mount)
{
    if (!m_whyNot.isEmpty())
        return;
    m_whyNot = runProgram(make.first(), make.mid(1));
    if (m_whyNot.isEmpty())
        m_whyNot = runProgram(mount.first(), mount.mid(1));
    m_mounted = m_whyNot.isEmpty();
}

FatMount::FatMount(const QString &folder, int kibibytes) : Mount(folder)
{
    if (m_whyNot.isEmpty() && access("/dev/fuse", R_OK | W_OK) != 0)
        m_whyNot = "no usable /dev/fuse for a FUSE filesystem";
    // rw+ is fusefat's switch for writing.
    mountImage({"mkfs.fat", "-C", m_image, QString::number(kibibytes)},
               {"fusefat", "-o", "rw+", m_image, m_mountPoint});
}

Ext4Mount::Ext4Mount(const QString &folder, int kibibytes) : Mount(folder)
{
    if (m_whyNot.isEmpty() && access("/dev/loop-control", R_OK | W_OK) != 0)
        m_whyNot = "no loop devices here (/dev/loop-control)";
    // mkfs.ext4 is given no size, so the file must have its full length first: 2048 kibibytes
    // become 2097152 bytes. Widening to qint64 before multiplying keeps large sizes from
    // overflowing int.
    QFile image(m_image);
    if (m_whyNot.isEmpty() &&
        (!image.open(QIODevice::WriteOnly) || !image.resize(qint64(kibibytes) * 1024)))
        m_whyNot = "cannot make the image file";
    image.close();
    mountImage({"mkfs.ext4", "-q", "-F", m_image}, {"mount", "-o", "loop", m_image, m_mountPoint});
}

OverlayMount::OverlayMount(const QString &folder)
    : Mount(folder), m_lower(folder + "/lower"), m_upper(folder + "/upper"),
      m_work(folder + "/work")
{
    if (m_whyNot.isEmpty() &&
        (!QDir().mkpath(m_lower) || !QDir().mkpath(m_upper) || !QDir().mkpath(m_work)))
        m_whyNot = "cannot make the overlay's layers";
}

void OverlayMount::mount(uid_t owner)
{
    if (!m_whyNot.isEmpty())
        return;
    // The root of an overlay shows the upper layer's owner, so this comes before the mount. The
    // same number serves as user and group.
    if (chown(QFile::encodeName(m_upper).constData(), owner, owner) != 0) {
        m_whyNot = "cannot give the upper layer its owner";
        return;
    }
    m_whyNot =
        runProgram("mount", {"-t", "overlay", "overlay", "-o",
                             "lowerdir=" + m_lower + ",upperdir=" + m_upper + ",workdir=" + m_work,
                             m_mountPoint});
    m_mounted = m_whyNot.isEmpty();
}

namespace {

// The two lists pair up by index, so "regular" gets "2" and the others "1".
const QStringList ProtectionNames{"symlinks", "hardlinks", "regular", "fifos"};
const QStringList DebianValues{"1", "1", "2", "1"};

QString settingPath(const QString &name)
{
    return "/proc/sys/fs/protected_" + name;
}

bool writeSetting(const QString &name, const QString &value)
{
    // QFile buffers the write, so a value the kernel refuses shows only at flush().
    QFile setting(settingPath(name));
    return setting.open(QIODevice::WriteOnly) && setting.write(value.toLatin1()) > 0 &&
           setting.flush();
}

} // namespace

DebianLinkProtection::DebianLinkProtection()
{
    if (geteuid() != 0) {
        m_whyNot = "setting fs.protected_* needs root";
        return;
    }
    // All old values are read before any is changed. If one is missing, m_found is emptied, so the
    // destructor writes nothing back.
    for (const QString &name : ProtectionNames) {
        QFile setting(settingPath(name));
        if (!setting.open(QIODevice::ReadOnly)) {
            m_whyNot = "this kernel has no fs.protected_" + name;
            m_found.clear();
            return;
        }
        m_found << QString::fromLatin1(setting.readAll()).trimmed();
    }
    // A failed write does not stop the loop; the destructor still restores every setting from
    // m_found.
    for (int i = 0; i < ProtectionNames.size(); ++i) {
        if (!writeSetting(ProtectionNames[i], DebianValues[i]))
            m_whyNot = "cannot set fs.protected_" + ProtectionNames[i] + " here";
    }
}

DebianLinkProtection::~DebianLinkProtection()
{
    for (int i = 0; i < m_found.size(); ++i)
        writeSetting(ProtectionNames[i], m_found[i]);
}
