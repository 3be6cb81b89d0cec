#pragma once

#include <memory>
#include <string>
#include <vector>

// A folder of the test's own in which Map.btl is saved, with the faults a
// user meets made real in it, on this platform: real attributes, ACLs or
// modes, links, and other processes. Names are relative to the folder.
class SaveFolder
{
public:
    SaveFolder();
    explicit SaveFolder(const std::string &existingPath);
    ~SaveFolder();
    SaveFolder(const SaveFolder &) = delete;
    SaveFolder &operator=(const SaveFolder &) = delete;

    // Saves bytes under name from this folder as the working folder, as an
    // unprivileged user; returns the error text, or "" when the save succeeded.
    std::string save(const std::string &name, const std::string &bytes) const;

    bool write(const std::string &name, const std::string &bytes) const;
    std::string read(const std::string &name) const;
    std::vector<std::string> entries(const std::string &subfolder = "") const;
    bool remove(const std::string &name) const;
    bool rename(const std::string &name, const std::string &newName) const;
    bool makeFolder(const std::string &name) const;
    bool hardLink(const std::string &name, const std::string &otherName) const;

    // The file may be read but not written: the read-only attribute on
    // Windows, mode 0444 on POSIX systems.
    bool makeReadOnly(const std::string &name) const;
    // Whether the permission checks let this account open it for writing.
    bool canOpenForWriting(const std::string &name) const;
    // The same through the ACL (Windows); POSIX has the mode alone.
    bool denyWriting(const std::string &name) const;
    // The folder takes no new file, though the files in it stay writable.
    bool refuseNewFiles() const;
    // Only the owner may open the file (ACL or mode 0600); on Windows it is
    // hidden, too.
    bool restrictToOwner(const std::string &name) const;
    // Fills the disk with the file name until the system refuses to write,
    // then gives room bytes back. False if the disk never filled.
    bool fill(const std::string &name, long room) const;
    // Everything that decides what the file is and who may use it: the ACL,
    // owner and attributes, or owner, group and mode.
    std::string identity(const std::string &name) const;

    std::string path() const { return m_path; }

private:
    std::string m_path;
    bool m_owned = true;
};

// Another program that keeps a file open as long as this object lives.
class OtherProgram
{
public:
    virtual ~OtherProgram() = default;
    virtual unsigned long id() const = 0;
};
enum class Holding {
    Exclusively,         // sharing nothing, as a program that locks the map
    ReadingSharingWrite, // reading, letting others read and write (C's fopen)
    WritingSharingAll    // writing, letting others read, write and delete
};
// Null where this platform has no such thing.
std::unique_ptr<OtherProgram> holdOpen(const SaveFolder &folder, const std::string &name,
                                       Holding how);

// A process that saves Map.btl in folder over and over, alternating two maps.
// Once made, it has saved once and is in the middle of another save: it holds
// a temporary file of its own in the folder, unless it has ended.
class SavingProcess
{
public:
    SavingProcess(const SaveFolder &folder, const std::string &first, const std::string &second);
    ~SavingProcess();
    SavingProcess(const SavingProcess &) = delete;
    SavingProcess &operator=(const SavingProcess &) = delete;

    // Ends it at once, as a crash or the task manager would. False if it had
    // ended already.
    bool kill();
    unsigned long id() const { return m_id; }
    // How it ended by itself, when kill() found it ended.
    std::string howItEnded() const { return m_howItEnded; }

private:
    unsigned long m_id = 0;
    std::string m_howItEnded;
    std::shared_ptr<void> m_process; // the Windows process handle, closed when it goes
};

// A process number that no running process has: one that has ended.
unsigned long idOfAnEndedProcess();
unsigned long idOfThisProcess();
std::string thisComputer();
bool onWindows();

// What a leftover temporary file allows: "" when its owner alone may open it.
std::string leftoverAccess(const SaveFolder &folder, const std::string &name);
// Whether its DACL is protected, so that it took none of the entries the
// folder passes on to new files (Windows; POSIX files have no DACL).
bool leftoverDaclIsProtected(const SaveFolder &folder, const std::string &name);
// Whether a file's DACL shows that it is protected, as Windows keeps it.
// Wine keeps no ACLs of its own and never shows it: false there.
bool systemShowsDaclProtection(const SaveFolder &folder);

// A child started by the test runs this instead of the tests; returns its exit
// code, or -1 when the arguments are not a child's.
int runAsChild(int argc, char **argv);
