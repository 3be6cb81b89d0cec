#include "Pictures.h"

#include "IconArt.h"
#include "MapModel.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

// Included as C arrays rather than read as resources: QImage decodes an array
// directly, while a file name makes QImageReader load every image-format
// plugin to ask whether it knows the format, which showed in start-up time.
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
    const char *const *xpm;
};

constexpr NamedXpm Pictures[] = {
    {"Empty", empty_xpm}, {"WhiteBlock", white_block_xpm},
    {"Crate", crate_xpm}, {"Brick", brick_xpm},
    {"Water", water_xpm}, {"StoneBlock", stone_block_xpm},
    {"Flag", flag_xpm},   {"Tank", tank_xpm},
};

} // namespace

QStringList builtInPictureNames()
{
    QStringList names;
    for (const NamedXpm &picture : Pictures)
        names << QLatin1String(picture.name);
    return names << QStringLiteral("MapBackground");
}

QImage builtInPicture(const QString &name)
{
    if (name == QLatin1String("MapBackground"))
        return mapBackground();
    for (const NamedXpm &picture : Pictures) {
        if (name == QLatin1String(picture.name))
            return QImage(picture.xpm);
    }
    return {};
}

QImage mapBackground()
{
    QImage background(GridSize * CellSize, GridSize * CellSize, QImage::Format_RGB32);
    // One fill with the cell as a texture tiles it in a single pass; drawing
    // it 400 times cost more than the rest of building the window.
    QPainter(&background).fillRect(background.rect(), QBrush(QImage(empty_xpm)));
    return background;
}

QIcon programIcon()
{
    const QImage tank(tank_xpm);
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(IconArt::iconImage(tank, size)));
    return icon;
}
