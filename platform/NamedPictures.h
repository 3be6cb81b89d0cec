#pragma once

#include <QImage>
#include <QString>

// Pictures that a stored layout refers to by name. A name is either one that
// the program registered for a picture it builds at start-up, or the path of
// an image that Qt can read, such as a resource ":/pictures/brick.xpm".

void registerPicture(const QString &name, const QImage &picture);

// A null image when the name is neither registered nor readable.
QImage pictureNamed(const QString &name);
