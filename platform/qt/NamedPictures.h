#pragma once

#include <QImage>
#include <QString>

// Pictures that a stored layout refers to by name: the program registers
// each one under its name before the layout is loaded.

void registerPicture(const QString &name, const QImage &picture);

// A null image for a name that was never registered.
QImage pictureNamed(const QString &name);
