// Prints how long saving a full map takes, next to the floor that a save of
// the same kind has to pay, for both ways the editor saves:
// - replacing: the same bytes written with one write and one fsync, renamed
//   over the old file, and the folder fsynced so that the rename lasts;
// - in place (used for a hard-linked Map.btl, among others): room reserved,
//   one write, a truncate and one fsync.
// Each pair runs in the same round, taking turns at going first, so that both
// see the same disk weather. fsync is the cost, so the folder must be on a
// disk: the filesystem is printed, and a tmpfs is flagged.
// Usage: bench_save [FOLDER [ROUNDS]]; FOLDER defaults to the working folder.

#include "MapFormat.h"
#include "TextFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const MarkerPosition Tank{225, 475};
const MarkerPosition Flag{225, 450};

MapGrid fullGrid()
{
    MapModel model;
    model.reset();
    for (int column = 0; column < GridSize; ++column) {
        for (int row = 0; row < GridSize; ++row) {
            model.selectTile(1 + (column + row) % 5);
            model.setCell(column, row);
        }
    }
    return model.cells();
}

[[noreturn]] void die(const char *what)
{
    std::perror(what);
    std::exit(1);
}

void replaceFloor(const std::string &bytes)
{
    const int fd = open("floor.tmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) ||
        fsync(fd) != 0 || close(fd) != 0 || rename("floor.tmp", "floor.btl") != 0)
        die("replacing floor");
    const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || fsync(folder) != 0 || close(folder) != 0)
        die("replacing floor: folder");
}

void inPlaceFloor(const std::string &bytes)
{
    const int fd = open("floor-in-place.btl", O_WRONLY | O_CLOEXEC);
    if (fd < 0 || fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0 ||
        write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) ||
        ftruncate(fd, off_t(bytes.size())) != 0 || fsync(fd) != 0 || close(fd) != 0)
        die("in-place floor");
}

// A second name makes the editor write the first one in place.
void makeHardLinked(const char *name, const char *otherName)
{
    const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || close(fd) != 0 || link(name, otherName) != 0)
        die(name);
}

std::string filesystemName(const char *folder)
{
    struct statfs fs;
    if (statfs(folder, &fs) != 0)
        die("statfs");
    static const struct
    {
        unsigned long magic;
        const char *name;
    } known[] = {
        {0xEF53, "ext2/ext3/ext4"},
        {0x01021994, "tmpfs (no disk!)"},
        {0x58465342, "xfs"},
        {0x9123683E, "btrfs"},
        {0x794C7630, "overlayfs"},
        {0xF2F52010, "f2fs"},
        {0x6969, "nfs"},
        {0x65735546, "fuse"},
        {0x2FC12FC1, "zfs"},
        {0x858458F6, "ramfs (no disk!)"},
    };
    for (const auto &entry : known) {
        if (static_cast<unsigned long>(fs.f_type) == entry.magic)
            return entry.name;
    }
    char unknown[32];
    std::snprintf(unknown, sizeof unknown, "type 0x%lx", static_cast<unsigned long>(fs.f_type));
    return unknown;
}

double medianMicroseconds(std::vector<double> samples)
{
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

template <typename Save> double timeOnce(Save save)
{
    const auto start = Clock::now();
    save();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// One editor save and its floor, in the order the round asks for.
template <typename Editor, typename Floor>
void timePair(bool editorFirst, Editor editor, Floor floor, std::vector<double> &editorTimes,
              std::vector<double> &floorTimes)
{
    if (editorFirst)
        editorTimes.push_back(timeOnce(editor));
    floorTimes.push_back(timeOnce(floor));
    if (!editorFirst)
        editorTimes.push_back(timeOnce(editor));
}

void printPair(const char *what, const std::vector<double> &editor,
               const std::vector<double> &floor, const char *floorWhat)
{
    const double editorMedian = medianMicroseconds(editor);
    const double floorMedian = medianMicroseconds(floor);
    std::printf("%s\n", what);
    std::printf("  editor save (format + write): median %8.1f us\n", editorMedian);
    std::printf("  floor (%s): median %8.1f us\n", floorWhat, floorMedian);
    std::printf("  ratio editor / floor: %8.2f x (goal <= 1.5)\n", editorMedian / floorMedian);
}

} // namespace

int main(int argc, char **argv)
{
    const std::string parent = argc > 1 ? argv[1] : ".";
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 300;
    if (argc > 3 || rounds <= 0) {
        std::fprintf(stderr, "usage: %s [FOLDER [ROUNDS]]  (ROUNDS at least 1, 300 if not given)\n",
                     argv[0]);
        return 2;
    }
    char *absoluteParent = realpath(parent.c_str(), nullptr);
    if (!absoluteParent)
        die(parent.c_str());
    std::string folder = std::string(absoluteParent) + "/bench-save-XXXXXX";
    std::free(absoluteParent);
    if (!mkdtemp(folder.data()) || chdir(folder.c_str()) != 0)
        die("bench folder");

    const MapGrid grid = fullGrid();
    const std::string bytes = formatMap("20", Tank, Flag, grid);
    makeHardLinked("linked.btl", "linked-too.btl");
    makeHardLinked("floor-in-place.btl", "floor-in-place-too.btl");

    std::vector<double> replaced, replacedFloor, inPlace, inPlaceFloorTimes;
    for (int i = 0; i < rounds; ++i) {
        const bool editorFirst = i % 2 == 0;
        timePair(
            editorFirst, [&] { writeTextFile("Map.btl", formatMap("20", Tank, Flag, grid)); },
            [&] { replaceFloor(bytes); }, replaced, replacedFloor);
        timePair(
            editorFirst, [&] { writeTextFile("linked.btl", formatMap("20", Tank, Flag, grid)); },
            [&] { inPlaceFloor(bytes); }, inPlace, inPlaceFloorTimes);
    }
    for (const char *name : {"Map.btl", "floor.btl", "linked.btl", "linked-too.btl",
                             "floor-in-place.btl", "floor-in-place-too.btl"})
        unlink(name);
    if (rmdir(folder.c_str()) != 0)
        std::perror("removing the bench folder");

    std::printf("full 400-cell map (%zu bytes), %d rounds, in %s (%s)\n", bytes.size(), rounds,
                parent.c_str(), filesystemName(parent.c_str()).c_str());
    printPair("replacing Map.btl", replaced, replacedFloor,
              "write + fsync + rename + folder fsync");
    printPair("in place (hard-linked Map.btl)", inPlace, inPlaceFloorTimes,
              "reserve + write + truncate + fsync");
    return 0;
}
