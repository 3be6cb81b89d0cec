#pragma once

#include <QIcon>
#include <QImage>

// The pictures themselves are resources under ":/pictures/", e.g.
// QImage(":/pictures/brick.xpm"); these are the ones derived from them.

// The map background: the empty cell repeated 20 x 20, built rather than stored.
QImage mapBackground();

// The program's icon, made from the tank picture, scaled crisply (nearest
// neighbour) to common icon sizes (16..256) in one QIcon.
QIcon programIcon();
