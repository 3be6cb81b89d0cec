/*
 * Keeps pictures in one process-wide table by name, for later lookup.
 */
#include "NamedPictures.h"

#include <QHash>

namespace {

QHash<QString, QImage> &registeredPictures()
{
    // Built on first use, so registration during static initialisation works too.
    static QHash<QString, QImage> pictures;
    return pictures;
}

} // namespace

void registerPicture(const QString &name, const QImage &picture)
{
    registeredPictures().insert(name, picture);
}

QImage pictureNamed(const QString &name)
{
    const auto registered = registeredPictures().constFind(name);
    return registered != registeredPictures().cend() ? *registered : QImage();
}
