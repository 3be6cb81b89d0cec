// The map file on disk, on both platforms from one source: each fault made
// real in a folder of the test's own (textfile/SaveFolder*.cpp), each with the
// exact text the user reads there.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include "EInOutError.h"
#include "textfile/SaveFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

namespace doctest {
template <> struct StringMaker<std::vector<std::string>>
{
    static String convert(const std::vector<std::string> &names)
    {
        std::string listing = "{";
        for (const std::string &name : names)
            listing += (listing.size() > 1 ? ", " : "") + name;
        return (listing + "}").c_str();
    }
};
} // namespace doctest

namespace {

const std::string OldMap = "7\r\n1\r\n2\r\n";

// A map that outgrows a few pages, so that a disk with a little room left
// takes part of it.
std::string bigMap(char fill)
{
    std::string map;
    for (int line = 0; line < 2000; ++line)
        map += std::string(8, fill) + "\r\n";
    return map;
}

const std::string NewMap = bigMap('1');
// Longer than the new map: written in place, its tail must not stay behind.
const std::string LongOldMap = std::string(30000, '4') + "\r\n";

// The folder that tests/shared/textfile/arranged-by-root.sh made for the one case it
// runs, if any.
std::string arrangedFolder;

bool isLeftoverName(const std::string &name)
{
    return name.rfind(".Map.btl.", 0) == 0 && name.size() > 4 &&
           name.compare(name.size() - 4, 4, ".tmp") == 0;
}

// The text on this platform; nullptr where the case does not exist here.
struct PlatformText
{
    const char *windows;
    const char *posix;
    bool existsHere() const { return (onWindows() ? windows : posix) != nullptr; }
    std::string here() const { return onWindows() ? windows : posix; }
};

} // namespace

TEST_CASE("the error text names the cause by the system's own number")
{
    struct Row
    {
        int windowsCode;
        int posixCode;
        const char *text;
    };
    const Row rows[] = {
        {2, ENOENT, "File not found"},
        {3, ENOTDIR, "Invalid filename"},
        {4, EMFILE, "Too many open files"},
        {5, EACCES, "File access denied"},
        {32, EAGAIN, nullptr},  // a file another program holds; a FIFO that takes nothing
        {112, ENOSPC, nullptr}, // a full disk
        {123, EISDIR, nullptr}, // a bad name; a folder where the file should be
    };
    for (const Row &row : rows) {
        const int code = onWindows() ? row.windowsCode : row.posixCode;
        CAPTURE(code);
        const std::string expected = row.text ? row.text : "I/O error " + std::to_string(code);
        CHECK(EInOutError(code).what() == expected);
        CHECK(EInOutError(code).ErrorCode == code);
    }
}

TEST_CASE("a failed save keeps the old map, changes nothing and leaves nothing behind")
{
    struct Fault
    {
        const char *name;
        const char *fileName;
        std::function<bool(SaveFolder &, std::unique_ptr<OtherProgram> &)> arrange;
        PlatformText text;
    };
    const Fault faults[] = {
        // Wine would replace such a file; the save refuses it as Windows does.
        {"read-only Map.btl",
         "Map.btl",
         [](SaveFolder &folder, auto &) { return folder.makeReadOnly("Map.btl"); },
         {"File access denied", "File access denied"}},
        // Under Wine this ACL becomes mode 0440, so the attribute shows it too.
        {"an ACL that denies writing",
         "Map.btl",
         [](SaveFolder &folder, auto &) { return folder.denyWriting("Map.btl"); },
         {"File access denied", nullptr}},
        {"a folder that does not exist",
         "missing/Map.btl",
         [](SaveFolder &, auto &) { return true; },
         {"Invalid filename", "File not found"}},
        {"Map.btl is a folder",
         "Map.btl",
         [](SaveFolder &folder, auto &) { return folder.makeFolder("Map.btl"); },
         {"File access denied", "I/O error 21"}},
        {"another program holds Map.btl, sharing nothing",
         "Map.btl",
         [](SaveFolder &folder, auto &other) {
             return (other = holdOpen(folder, "Map.btl", Holding::Exclusively)) != nullptr;
         },
         {"I/O error 32", nullptr}},
        // The move fails (5 under Wine); the box still names the sharing.
        {"another program reads Map.btl, sharing writing but not deleting",
         "Map.btl",
         [](SaveFolder &folder, auto &other) {
             return (other = holdOpen(folder, "Map.btl", Holding::ReadingSharingWrite)) != nullptr;
         },
         {"I/O error 32", nullptr}},
        // Opening the map shares reading alone, so a writer that shares
        // everything still stops the save before its move.
        {"another program writes Map.btl, sharing reading, writing and deleting",
         "Map.btl",
         [](SaveFolder &folder, auto &other) {
             return (other = holdOpen(folder, "Map.btl", Holding::WritingSharingAll)) != nullptr;
         },
         {"I/O error 32", nullptr}},
        {"a name Windows does not allow",
         "Map<.btl",
         [](SaveFolder &, auto &) { return true; },
         {"I/O error 123", nullptr}},
    };
    for (const Fault &fault : faults) {
        if (!fault.text.existsHere())
            continue;
        const std::string name = fault.name;
        CAPTURE(name);
        SaveFolder folder;
        std::unique_ptr<OtherProgram> other;
        const bool mapIsFile = name != "Map.btl is a folder";
        if (mapIsFile)
            REQUIRE(folder.write("Map.btl", OldMap));
        REQUIRE(fault.arrange(folder, other));
        const std::vector<std::string> before = folder.entries();
        const std::string identityBefore = folder.identity("Map.btl");

        CHECK(folder.save(fault.fileName, NewMap) == fault.text.here());

        CHECK(folder.entries() == before);
        CHECK(folder.identity("Map.btl") == identityBefore);
        if (mapIsFile) {
            other.reset();
            CHECK(folder.read("Map.btl") == OldMap);
        } else {
            CHECK(folder.entries("Map.btl").empty());
        }
    }
}

// Wine run by root opens a read-only file for writing, and moves a new file
// over it; Windows refuses both to everyone. Here only the save's own check
// of the attribute stands between the user and a replaced read-only map.
TEST_CASE("a read-only Map.btl is refused even to an account that passes every permission check" *
          doctest::description("run by tests/shared/textfile/read-only-as-root.sh: Wine run by root"))
{
    struct Row
    {
        const char *name;
        bool (SaveFolder::*protect)(const std::string &) const;
    };
    const Row rows[] = {
        {"the read-only attribute", &SaveFolder::makeReadOnly},
        {"an ACL that denies writing", &SaveFolder::denyWriting},
    };
    for (const Row &row : rows) {
        const std::string name = row.name;
        CAPTURE(name);
        SaveFolder folder;
        REQUIRE(folder.write("Map.btl", OldMap));
        REQUIRE((folder.*row.protect)("Map.btl"));
        REQUIRE_MESSAGE(folder.canOpenForWriting("Map.btl"),
                        "the account must pass every permission check: Wine run by root");

        CHECK(folder.save("Map.btl", NewMap) == "File access denied");

        CHECK(folder.read("Map.btl") == OldMap);
        CHECK(folder.entries() == std::vector<std::string>{"Map.btl"});
    }
}

TEST_CASE("the map is written in place where replacing it would change it")
{
    SUBCASE("the folder takes no new file, but Map.btl is writable")
    {
        SaveFolder folder;
        REQUIRE(folder.write("Map.btl", OldMap));
        const std::string identity = folder.identity("Map.btl");
        // Fails where the test runs with rights that pass every check.
        REQUIRE_MESSAGE(folder.refuseNewFiles(), "the folder still takes new files");

        CHECK(folder.save("Map.btl", NewMap) == "");

        CHECK(folder.read("Map.btl") == NewMap);
        CHECK(folder.identity("Map.btl") == identity);
        CHECK(folder.entries() == std::vector<std::string>{"Map.btl"});
    }
    SUBCASE("Map.btl has another name: both names show the new map, and nothing of a longer old "
            "one")
    {
        for (const std::string &oldMap : {OldMap, LongOldMap}) {
            CAPTURE(oldMap.size());
            SaveFolder folder;
            REQUIRE(folder.write("Map.btl", oldMap));
            REQUIRE(folder.hardLink("Map.btl", "game.btl"));

            CHECK(folder.save("Map.btl", NewMap) == "");

            CHECK(folder.read("Map.btl") == NewMap);
            CHECK(folder.read("game.btl") == NewMap);
            CHECK(folder.entries() == std::vector<std::string>{"Map.btl", "game.btl"});
        }
    }
}

TEST_CASE("a map replaced keeps who may use it and what it is")
{
    struct Arrangement
    {
        const char *name;
        std::function<bool(SaveFolder &)> arrange;
    };
    const Arrangement arrangements[] = {
        {"open to others, as the folder made it",
         [](SaveFolder &) {
             return true;
         }},
        {"its owner's alone, and hidden",
         [](SaveFolder &folder) {
             return folder.restrictToOwner("Map.btl");
         }},
    };
    for (const Arrangement &arrangement : arrangements) {
        const std::string name = arrangement.name;
        CAPTURE(name);
        SaveFolder folder;
        REQUIRE(folder.write("Map.btl", OldMap));
        REQUIRE(arrangement.arrange(folder));
        const std::string identity = folder.identity("Map.btl");

        CHECK(folder.save("Map.btl", NewMap) == "");

        CHECK(folder.read("Map.btl") == NewMap);
        CHECK(folder.identity("Map.btl") == identity);
        CHECK(folder.entries() == std::vector<std::string>{"Map.btl"});
    }
}

TEST_CASE("a new map gets what the folder gives any new file")
{
    SaveFolder folder;
    REQUIRE(folder.write("plain.btl", OldMap));

    CHECK(folder.save("Map.btl", NewMap) == "");

    CHECK(folder.read("Map.btl") == NewMap);
    CHECK(folder.identity("Map.btl") == folder.identity("plain.btl"));
    CHECK(folder.entries() == std::vector<std::string>{"Map.btl", "plain.btl"});
}

TEST_CASE("a kill at any moment leaves a whole map, and the next save sweeps the leftover")
{
    SaveFolder folder;
    REQUIRE(folder.write("Map.btl", OldMap));
    const std::string first = bigMap('2');
    const std::string second = bigMap('3');
    int leftovers = 0;
    int leftoversAboutToBeMoved = 0;
    // Real Windows is needed for that check: Wine never shows the flag.
    const bool daclProtectionShows = systemShowsDaclProtection(folder);
    if (onWindows() && !daclProtectionShows)
        MESSAGE("this system shows no DACL as protected: the leftovers' protection goes unchecked");
    for (int kill = 0; kill < 20; ++kill) {
        CAPTURE(kill);
        SavingProcess saving(folder, first, second);
        REQUIRE_MESSAGE(saving.kill(),
                        "the saving process ended before it was killed: " << saving.howItEnded());
        const std::string found = folder.read("Map.btl");
        CHECK((found == OldMap || found == first || found == second));
        for (const std::string &name : folder.entries()) {
            if (name == "Map.btl")
                continue;
            CAPTURE(name);
            CHECK(isLeftoverName(name));
            std::string writer = ".";
            writer += std::to_string(saving.id());
            CHECK(name.find(writer + ".") != std::string::npos);
            // Until it becomes the map, the new file is its owner's alone;
            // only in the moment before the move does it hold the whole new
            // map with the map's own ACL.
            if (onWindows() && leftoverAccess(folder, name) != "") {
                const std::string content = folder.read(name);
                CHECK((content == first || content == second));
                // Its attributes are its own: Wine shows a name with a
                // leading dot as hidden.
                const auto access = [&](const std::string &file) {
                    const std::string identity = folder.identity(file);
                    return identity.substr(0, identity.find(" attributes"));
                };
                CHECK(access(name) == access("Map.btl"));
                ++leftoversAboutToBeMoved;
            } else if (daclProtectionShows) {
                // Made with an ACL of its own that inherits nothing: the
                // folder's entries for others never reach the unfinished map.
                CHECK(leftoverDaclIsProtected(folder, name));
            }
            ++leftovers;
        }
    }
    MESSAGE(leftovers << " of 20 kills left a temporary file, " << leftoversAboutToBeMoved
                      << " of them just before the move");

    CHECK(folder.save("Map.btl", NewMap) == "");
    CHECK(folder.read("Map.btl") == NewMap);
    CHECK(folder.entries() == std::vector<std::string>{"Map.btl"});
}

TEST_CASE("a save sweeps only the leftovers of ended saves on this computer")
{
    SaveFolder folder;
    const auto name = [](const std::string &target, const std::string &computer, unsigned long id,
                         int number) {
        return "." + target + "." + computer + "." + std::to_string(id) + "." +
               std::to_string(number) + ".tmp";
    };
    const unsigned long ended = idOfAnEndedProcess();
    REQUIRE(ended != 0);
    std::vector<std::string> swept{name("Map.btl", thisComputer(), ended, 0),
                                   name("Map.btl", thisComputer(), ended, 3)};
    std::vector<std::string> kept{
        name("Map.btl", "other-computer", ended, 0),           // its writer may run over there
        name("Map.btl", thisComputer(), idOfThisProcess(), 0), // a live writer, here
        name("Other.btl", thisComputer(), ended, 0),           // not Map.btl's
        ".Map.btl." + std::to_string(ended) + ".tmp",          // not the pattern
    };
    for (const std::string &leftover : swept)
        REQUIRE(folder.write(leftover, "half a map"));
    for (const std::string &leftover : kept)
        REQUIRE(folder.write(leftover, "half a map"));
    // Windows gives a process number again once it is free: a leftover made
    // before the live process with its number was started is not that
    // process's, and goes.
    std::unique_ptr<OtherProgram> laterProcess;
    if (onWindows()) {
        REQUIRE(folder.write("older", "half a map"));
        REQUIRE(folder.write("held", ""));
        laterProcess = holdOpen(folder, "held", Holding::Exclusively);
        REQUIRE(laterProcess);
        const std::string reused = name("Map.btl", thisComputer(), laterProcess->id(), 0);
        REQUIRE(folder.rename("older", reused));
        swept.push_back(reused);
        kept.push_back("held");
    }

    CHECK(folder.save("Map.btl", NewMap) == "");

    kept.push_back("Map.btl");
    std::sort(kept.begin(), kept.end());
    CHECK(folder.entries() == kept);
    CHECK(folder.read("Map.btl") == NewMap);
}

TEST_CASE("a full disk fails the save, keeps the old map, and the next save succeeds" *
          doctest::description("run by tests/shared/textfile/arranged-by-root.sh on a tiny tmpfs"))
{
    REQUIRE_MESSAGE(!arrangedFolder.empty(), "run by tests/shared/textfile/arranged-by-root.sh");
    SaveFolder folder(arrangedFolder);
    REQUIRE(folder.write("Map.btl", OldMap));
    // Filled up, then a few pages given back: the map starts to fit, and the
    // disk fills part-way through it.
    REQUIRE(folder.fill("filler", 8192));

    CHECK(folder.save("Map.btl", NewMap) == PlatformText{"I/O error 112", "I/O error 28"}.here());
    CHECK(folder.read("Map.btl") == OldMap);
    CHECK(folder.entries() == std::vector<std::string>{"Map.btl", "filler"});

    REQUIRE(folder.remove("filler"));
    CHECK(folder.save("Map.btl", NewMap) == "");
    CHECK(folder.read("Map.btl") == NewMap);
    CHECK(folder.entries() == std::vector<std::string>{"Map.btl"});
}

// Replacing it would give the map to the user who saves; it is written in
// place and stays root's, with its ACL or mode.
TEST_CASE("another user's map that the user may write is written in place" *
          doctest::description("run by tests/shared/textfile/arranged-by-root.sh: root's Map.btl"))
{
    REQUIRE_MESSAGE(!arrangedFolder.empty(), "run by tests/shared/textfile/arranged-by-root.sh");
    SaveFolder folder(arrangedFolder);
    const std::string identity = folder.identity("Map.btl");
    REQUIRE(folder.read("Map.btl") == OldMap);

    CHECK(folder.save("Map.btl", NewMap) == "");

    CHECK(folder.read("Map.btl") == NewMap);
    CHECK(folder.identity("Map.btl") == identity);
    CHECK(folder.entries() == std::vector<std::string>{"Map.btl"});
}

int main(int argc, char **argv)
{
    if (const int childExit = runAsChild(argc, argv); childExit >= 0)
        return childExit;
    std::vector<char *> arguments;
    const std::string option = "--arranged-folder=";
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], option.c_str(), option.size()) == 0)
            arrangedFolder = argv[i] + option.size();
        else
            arguments.push_back(argv[i]);
    }
    doctest::Context context(static_cast<int>(arguments.size()), arguments.data());
    return context.run();
}
