#pragma once

#include <QIcon>
#include <QImage>
#include <QStringList>

// The built-in pictures: XPM text compiled into the program and decoded by
// Qt's own reader, found by the names the window's layout gives them.

// "Empty", "WhiteBlock", "Crate", "Brick", "Water", "StoneBlock", "Flag",
// "Tank" and "MapBackground".
QStringList builtInPictureNames();

// A null image for a name that is not built in.
QImage builtInPicture(const QString &name);

// The map background: the empty cell repeated 20 x 20, built rather than stored.
QImage mapBackground();

// The window's icon: the installed icon's art (IconArt.h) at the sizes title
// bars and task bars use, 16 to 64. Larger ones
// come from the installed icon theme; sending them with the window cost more
// start-up time than anything else the editor adds to a bare window.
QIcon programIcon();
