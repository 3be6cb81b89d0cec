/*
 * Serves the compiled-in XPM pictures by name and derives the map background and the icon sizes
 * from two of them. The name list and the lookup share one table, with the background handled
 * apart because it is built, not stored. Nothing is cached here, so each request decodes its XPM
 * again.
 */
#include "Pictures.h"

#include "IconArt.h"
#include "MapModel.h"
#include "XpmImage.h"

#include <algorithm>
#include <span>

// Included as C arrays, so the program never depends on files beside it.
#include "brick.xpm"
#include "crate.xpm"
#include "empty.xpm"
#include "flag.xpm"
#include "stone-block.xpm"
#include "tank.xpm"
#include "water.xpm"
#include "white-block.xpm"

namespace {

struct NamedXpm
{
    const char *name;
    std::span<const char *const> xpm;
};

const NamedXpm Pictures[] = {
    {"Empty", empty_xpm}, {"WhiteBlock", white_block_xpm},
    {"Crate", crate_xpm}, {"Brick", brick_xpm},
    {"Water", water_xpm}, {"StoneBlock", stone_block_xpm},
    {"Flag", flag_xpm},   {"Tank", tank_xpm},
};

constexpr const char *BackgroundName = "MapBackground";

} // namespace

std::vector<std::string> builtInPictureNames()
{
    std::vector<std::string> names;
    for (const NamedXpm &picture : Pictures)
        names.emplace_back(picture.name);
    names.emplace_back(BackgroundName);
    return names;
}

PixelImage builtInPicture(const std::string &name)
{
    if (name == BackgroundName)
        return mapBackground();
    for (const NamedXpm &picture : Pictures) {
        if (name == picture.name)
            return decodeXpm(picture.xpm);
    }
    return {};
}

PixelImage mapBackground()
{
    const PixelImage cell = decodeXpm(empty_xpm);
    // The size follows the picture, not CellSize: a 25 x 25 cell gives 500 x 500 pixels.
    PixelImage background(GridSize * cell.width, GridSize * cell.height);
    // The first row of cells is laid out once, then copied row by row.
    for (int y = 0; y < cell.height; ++y) {
        for (int column = 0; column < GridSize; ++column)
            std::copy_n(cell.row(y), cell.width, background.row(y) + column * cell.width);
    }
    // Each row copies the one a cell height above, which is already filled because y ascends: with
    // 25-pixel cells, row 25 copies row 0 and row 50 copies row 25.
    for (int y = cell.height; y < background.height; ++y)
        std::copy_n(background.row(y - cell.height), background.width, background.row(y));
    return background;
}

std::vector<PixelImage> programIconSizes()
{
    const PixelImage tank = decodeXpm(tank_xpm);
    std::vector<PixelImage> icons;
    for (const int size : {16, 22, 24, 32, 48, 64})
        icons.push_back(IconArt::iconImage(tank, size));
    return icons;
}
