// Prints how long saving a full map takes, next to the floor that any safe
// save has to pay: the same bytes written with one write, one fsync and one
// rename. The two are interleaved so that both see the same disk weather.

#include "MapFormat.h"
#include "TextFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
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

void floorSave(const std::string &bytes)
{
    const int fd = open("floor.tmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) ||
        fsync(fd) != 0 || close(fd) != 0 || rename("floor.tmp", "floor.btl") != 0) {
        std::perror("floor save");
        std::exit(1);
    }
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

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 300;
    char folder[] = "/tmp/bench-save-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) {
        std::perror("bench folder");
        return 1;
    }

    const MapGrid grid = fullGrid();
    const std::string bytes = formatMap("20", Tank, Flag, grid);
    std::vector<double> editor;
    std::vector<double> floor;
    for (int i = 0; i < rounds; ++i) {
        editor.push_back(
            timeOnce([&] { writeTextFile("Map.btl", formatMap("20", Tank, Flag, grid)); }));
        floor.push_back(timeOnce([&] { floorSave(bytes); }));
    }
    unlink("Map.btl");
    unlink("floor.btl");
    rmdir(folder);

    const double editorMedian = medianMicroseconds(editor);
    const double floorMedian = medianMicroseconds(floor);
    std::printf("full 400-cell map (%zu bytes), %d rounds, in /tmp\n", bytes.size(), rounds);
    std::printf("editor save (format + safe write): median %8.1f us\n", editorMedian);
    std::printf("floor (write + fsync + rename):    median %8.1f us\n", floorMedian);
    std::printf("ratio editor / floor:              %8.2f x (goal <= 1.5)\n",
                editorMedian / floorMedian);
    return 0;
}
