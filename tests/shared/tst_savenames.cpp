// The names of a save's temporary files, which both file backends make and
// later read back to sweep the leftovers of ended saves: each table runs on
// the narrow (POSIX) and the wide (Windows) form alike, on both platforms.

#include "Narrow.h"
#include "SaveNames.h"

#include <doctest/doctest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The tables are ASCII, so a character-by-character copy converts them both
// ways; a failure then prints the wide result too.
std::wstring wide(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

// The host and the process number go into one string, so a single comparison checks both. An empty
// optional becomes "none", which no owner can produce, since an owner's text has a space and a
// number after the host.
std::string describe(const std::optional<TemporaryOwner<std::string>> &owner)
{
    return owner ? owner->host + " " + std::to_string(owner->pid) : "none";
}

// Gives the same text as the narrow overload, so one expected column serves both forms.
std::string describe(const std::optional<TemporaryOwner<std::wstring>> &owner)
{
    return owner ? narrow(owner->host) + " " + std::to_string(owner->pid) : "none";
}

struct PathCase
{
    const char *name;
    const char *path;
    const char *expected;
};

} // namespace

TEST_CASE("a path's folder ends at its last separator: '/' narrow, '\\' or '/' wide")
{
    struct Row
    {
        const char *name;
        const char *path;
        const char *narrowPrefix;
        // Kept apart from the narrow result because a backslash is an ordinary character in the
        // narrow form: "a/b\Map.btl" gives "a/" there, but "a/b\" in the wide form.
        const char *widePrefix;
    };
    // The prefix keeps its closing separator, so the prefix and the rest of the path join up to
    // the original again. That is why a file in the root gives "/" and not the empty text of a
    // bare name.
    const Row rows[] = {
        {"bare name has no folder", "Map.btl", "", ""},
        {"relative folder", "maps/Map.btl", "maps/", "maps/"},
        {"absolute folder, last slash", "/home/me/maps/Map.btl", "/home/me/maps/",
         "/home/me/maps/"},
        {"file in the root", "/Map.btl", "/", "/"},
        {"path ending in a separator is all folder", "maps/", "maps/", "maps/"},
        {"backslashes", "C:\\Users\\me\\Map.btl", "", "C:\\Users\\me\\"},
        {"backslash after the last slash", "a/b\\Map.btl", "a/", "a/b\\"},
        {"slash after the last backslash", "a\\b/Map.btl", "a\\b/", "a\\b/"},
        {"network share", "\\\\server\\maps\\Map.btl", "", "\\\\server\\maps\\"},
        {"empty path", "", "", ""},
    };
    for (const Row &row : rows) {
        // Shown only when a check in this pass of the loop fails; without it a failure would not
        // tell which row it came from.
        INFO(row.name);
        CHECK(folderPrefix(std::string(row.path)) == row.narrowPrefix);
        CHECK(narrow(folderPrefix(wide(row.path))) == row.widePrefix);
    }
}

TEST_CASE("a temporary file is named beside its map after the map, host, process and number")
{
    struct Row
    {
        const char *name;
        const char *target;
        const char *host;
        unsigned long pid;
        int number;
        const char *expected;
    };
    // These targets hold no backslash, so one expected name fits both forms.
    const Row rows[] = {
        {"bare name", "Map.btl", "pc", 4242, 0, ".Map.btl.pc.4242.0.tmp"},
        {"in a folder", "maps/Map.btl", "pc", 4242, 1, "maps/.Map.btl.pc.4242.1.tmp"},
        {"dotted host", "Map.btl", "pc.example.com", 7, 17, ".Map.btl.pc.example.com.7.17.tmp"},
        {"largest number tried", "Map.btl", "pc", 999999999, 100, ".Map.btl.pc.999999999.100.tmp"},
        {"map without extension", "/m/map", "localhost", 1, 0, "/m/.map.localhost.1.0.tmp"},
    };
    for (const Row &row : rows) {
        INFO(row.name);
        CHECK(temporaryName(std::string(row.target), std::string(row.host), row.pid, row.number) ==
              row.expected);
        CHECK(narrow(temporaryName(wide(row.target), wide(row.host), row.pid, row.number)) ==
              row.expected);
        // A save must know its own leftovers again.
        const std::string made = row.expected;
        // The owner is read from the bare file name, so the folder is cut off first:
        // "maps/.Map.btl.pc.4242.1.tmp" loses the five characters of "maps/". The target keeps its
        // folder.
        const auto owner =
            temporaryOwner(made.substr(folderPrefix(made).size()), std::string(row.target));
        CHECK(describe(owner) == std::string(row.host) + " " + std::to_string(row.pid));
    }
}

TEST_CASE("each form keeps its own separators in the temporary name")
{
    // To the narrow form the backslash belongs to the file's name, so the leading dot goes before
    // "odd". The wide form ends the folder at the last backslash and puts the dot after it.
    CHECK(temporaryName(std::string("odd\\Map.btl"), std::string("pc"), 1, 0) ==
          ".odd\\Map.btl.pc.1.0.tmp");
    CHECK(narrow(temporaryName(wide("C:\\maps\\Map.btl"), wide("PC"), 1, 0)) ==
          "C:\\maps\\.Map.btl.PC.1.0.tmp");
}

TEST_CASE("the search for leftovers lists the map's folder by the names' start and end")
{
    const PathCase cases[] = {
        {"bare name", "Map.btl", ".Map.btl.*.tmp"},
        {"in a folder", "maps/Map.btl", "maps/.Map.btl.*.tmp"},
    };
    for (const PathCase &row : cases) {
        INFO(row.name);
        // The star stands for host, process number and file number together, so the pattern is
        // only a first sieve: ".Map.btl.pc.abc.0.tmp" fits it too, and temporaryOwner has to turn
        // that name down.
        CHECK(temporaryNamePattern(std::string(row.path)) == row.expected);
        CHECK(narrow(temporaryNamePattern(wide(row.path))) == row.expected);
    }
    CHECK(narrow(temporaryNamePattern(wide("C:\\maps\\Map.btl"))) == "C:\\maps\\.Map.btl.*.tmp");
}

TEST_CASE("only a name of the map's temporary kind tells its owner")
{
    struct Row
    {
        const char *name;
        const char *file;
        const char *target;
        const char *owner;
    };
    // A host may hold dots itself, so the fields can be told apart only from the end: in
    // "pc.example.com.4242.12" the last is the file number, the one before it the process number,
    // and the rest the host. The limit on the process number is its count of digits, not its
    // value: 1234567890 would fit in 32 bits and is still refused.
    const Row rows[] = {
        {"simple host", ".Map.btl.pc.4242.0.tmp", "Map.btl", "pc 4242"},
        {"host taken up to the process number", ".Map.btl.pc.example.com.4242.12.tmp", "Map.btl",
         "pc.example.com 4242"},
        {"target in a folder", ".Map.btl.pc.7.0.tmp", "maps/Map.btl", "pc 7"},
        {"nine-digit process number", ".Map.btl.pc.123456789.0.tmp", "Map.btl", "pc 123456789"},
        {"another map's", ".Other.btl.pc.7.0.tmp", "Map.btl", "none"},
        {"map's name in another case", ".map.btl.pc.7.0.tmp", "Map.btl", "none"},
        {"no leading dot", "Map.btl.pc.7.0.tmp", "Map.btl", "none"},
        {"the map itself", "Map.btl", "Map.btl", "none"},
        {"no host", ".Map.btl.4242.0.tmp", "Map.btl", "none"},
        {"empty host", ".Map.btl..4242.0.tmp", "Map.btl", "none"},
        {"nothing between start and end", ".Map.btl..tmp", "Map.btl", "none"},
        {"process number not a number", ".Map.btl.pc.abc.0.tmp", "Map.btl", "none"},
        {"process number with a sign", ".Map.btl.pc.-7.0.tmp", "Map.btl", "none"},
        {"ten-digit process number", ".Map.btl.pc.1234567890.0.tmp", "Map.btl", "none"},
        {"process number 0", ".Map.btl.pc.0.0.tmp", "Map.btl", "none"},
        {"empty process number", ".Map.btl.pc..0.tmp", "Map.btl", "none"},
        {"no file number", ".Map.btl.pc.4242..tmp", "Map.btl", "none"},
        {"file number not a number", ".Map.btl.pc.4242.x.tmp", "Map.btl", "none"},
        {"another ending", ".Map.btl.pc.4242.0.bak", "Map.btl", "none"},
        {"ending in another case", ".Map.btl.pc.4242.0.TMP", "Map.btl", "none"},
    };
    for (const Row &row : rows) {
        INFO(row.name);
        CHECK(describe(temporaryOwner(std::string(row.file), std::string(row.target))) ==
              row.owner);
        CHECK(describe(temporaryOwner(wide(row.file), wide(row.target))) == row.owner);
    }
    CHECK(describe(temporaryOwner(wide(".Map.btl.PC.7.0.tmp"), wide("C:\\maps\\Map.btl"))) ==
          "PC 7");
    // The same kind of file is no match here, because the narrow target's name is the whole
    // "odd\Map.btl" and its temporary names start with ".odd\Map.btl.".
    CHECK(describe(temporaryOwner(std::string(".Map.btl.pc.7.0.tmp"),
                                  std::string("odd\\Map.btl"))) == "none");
}

TEST_CASE("a save tries the temporary names in turn, stops at the first it makes or a refusal, "
          "and gives up on a folder full of leftovers")
{
    struct Case
    {
        const char *name;
        // What each number's try gives; past the list, Taken.
        std::vector<NameTry> answers;
        NameTry outcome;
        // Counts the calls, not the last number: numbers 0 to 100 make 101.
        int tried;
    };
    // Taken for numbers 0 to 99, then Made at 100. A search that stopped one number early would
    // return Taken instead.
    std::vector<NameTry> takenTillTheLast(TemporaryNameTries - 1, NameTry::Taken);
    takenTillTheLast.push_back(NameTry::Made);
    // In the refusal row the Made after Refused is bait: a search that went on would reach it and
    // return the wrong outcome.
    const Case cases[] = {
        {"the first name is free", {NameTry::Made}, NameTry::Made, 1},
        {"three taken, the fourth made",
         {NameTry::Taken, NameTry::Taken, NameTry::Taken, NameTry::Made},
         NameTry::Made,
         4},
        {"a refusal ends the search at once",
         {NameTry::Taken, NameTry::Refused, NameTry::Made},
         NameTry::Refused,
         2},
        {"every name taken: numbers 0 to 100, then it gives up", {}, NameTry::Taken, 101},
        {"made at the very last number", takenTillTheLast, NameTry::Made, 101},
    };
    for (const Case &row : cases) {
        INFO(row.name);
        std::vector<int> numbers;
        const NameTry outcome = tryTemporaryNames([&](int number) {
            // Noted before answering, so the number that ends the search is in the list too.
            numbers.push_back(number);
            return std::size_t(number) < row.answers.size() ? row.answers[std::size_t(number)]
                                                            : NameTry::Taken;
        });
        CHECK(outcome == row.outcome);
        // The loop below checks only the numbers that were recorded, so it would pass on an empty
        // or short list; the count has to be right first.
        REQUIRE(numbers.size() == std::size_t(row.tried));
        // Proves that the numbers start at 0 and rise by one, with none skipped or tried twice.
        for (std::size_t i = 0; i < numbers.size(); ++i)
            CHECK(numbers[i] == int(i));
    }
}
