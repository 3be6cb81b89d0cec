#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

// Real filesystems and kernel settings that the save tests make for
// themselves in their own folders, and undo however the test ends. Each
// says why it cannot be made on this machine, so that the test skips with
// that reason instead of passing.

// Runs program; an empty string when it succeeded, otherwise what it said.
QString runProgram(const QString &program, const QStringList &arguments);

// A filesystem image mounted at folder/mnt for as long as this lives.
class Mount
{
public:
    ~Mount();
    Mount(const Mount &) = delete;
    Mount &operator=(const Mount &) = delete;

    // Empty when mounted, or why not.
    QString whyNot() const { return m_whyNot; }
    QString path() const { return m_mountPoint; }

protected:
    explicit Mount(const QString &folder);
    // Makes the image with the given command, then mounts it with the other.
    void mountImage(const QStringList &make, const QStringList &mount);

    QString m_image;
    QString m_mountPoint;
    QString m_whyNot;
    bool m_mounted = false;
};

// FAT as a USB stick carries it, served by fusefat: no modes, no owners, no
// unnamed (O_TMPFILE) files, and a full disk reported as EPERM.
class FatMount : public Mount
{
public:
    FatMount(const QString &folder, int kibibytes);
};

// A small ext4 filesystem on a loop device.
class Ext4Mount : public Mount
{
public:
    Ext4Mount(const QString &folder, int kibibytes);
};

// An overlay filesystem at folder/mnt whose lower layer, folder/lower, is
// filled before mount() is called: a file from there is copied up to the
// upper layer when it is first written.
class OverlayMount : public Mount
{
public:
    explicit OverlayMount(const QString &folder);
    QString lower() const { return m_lower; }
    // The upper layer's folder takes this owner, as the merged folder shows it.
    void mount(uid_t owner);

private:
    QString m_lower;
    QString m_upper;
    QString m_work;
};

// fs.protected_symlinks, _hardlinks, _regular and _fifos at the values that
// Debian ships (/usr/lib/sysctl.d/99-protect-links.conf) for as long as this
// lives; the values found are put back afterwards.
class DebianLinkProtection
{
public:
    DebianLinkProtection();
    ~DebianLinkProtection();
    DebianLinkProtection(const DebianLinkProtection &) = delete;
    DebianLinkProtection &operator=(const DebianLinkProtection &) = delete;

    QString whyNot() const { return m_whyNot; }

private:
    QStringList m_found;
    QString m_whyNot;
};
