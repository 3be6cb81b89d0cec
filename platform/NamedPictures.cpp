#include "NamedPictures.h"

#include <map>

namespace {

std::map<std::string, PixelImage, std::less<>> &registeredPictures()
{
    static std::map<std::string, PixelImage, std::less<>> pictures;
    return pictures;
}

} // namespace

void registerPicture(const std::string &name, const PixelImage &picture)
{
    registeredPictures()[name] = picture;
}

PixelImage pictureNamed(const std::string &name)
{
    const auto registered = registeredPictures().find(name);
    return registered != registeredPictures().end() ? registered->second : PixelImage();
}
