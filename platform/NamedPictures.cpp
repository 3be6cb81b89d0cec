/*
 * Keeps one map for the whole program from a name to a function that makes its picture. Both
 * registrations fill it, a repeated name replacing the earlier entry, and pictureNamed calls the
 * function anew on each lookup.
 */
#include "NamedPictures.h"

#include <map>
#include <utility>

namespace {

std::map<std::string, PictureSource, std::less<>> &registeredPictures()
{
    // Built on first use, so a registration made during static initialisation finds it ready.
    static std::map<std::string, PictureSource, std::less<>> pictures;
    return pictures;
}

} // namespace

void registerPicture(const std::string &name, PixelImage picture)
{
    registeredPictures()[name] = [picture = std::move(picture)] {
        return picture;
    };
}

void registerPicture(const std::string &name, PictureSource source)
{
    registeredPictures()[name] = std::move(source);
}

PixelImage pictureNamed(const std::string &name)
{
    const auto registered = registeredPictures().find(name);
    return registered != registeredPictures().end() ? registered->second() : PixelImage();
}
