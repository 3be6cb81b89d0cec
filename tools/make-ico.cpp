// Build-time tool: writes the Windows program icon, the same art at each
// requested size as the Linux icons (desktop/make-icons.cpp).
// Usage: make-ico OUTPUT.ico SIZE...
// Standard C++ only, so a cross build of the Windows program can build it
// with the build machine's own compiler and run it there.
#include "IcoFile.h"
#include "IconArt.h"
#include "Pictures.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.ico SIZE...\n", argv[0]);
        return 2;
    }
    const PixelImage picture = builtInPicture("Tank");
    std::vector<PixelImage> icons;
    for (int i = 2; i < argc; ++i) {
        std::size_t used = 0;
        int size = 0;
        try {
            size = std::stoi(argv[i], &used);
        } catch (const std::exception &) {
        }
        if (argv[i][used] != '\0' || size < 1 || size > 256) {
            std::fprintf(stderr, "make-ico: bad size %s (1 to 256)\n", argv[i]);
            return 2;
        }
        icons.push_back(IconArt::iconImage(picture, size));
    }
    const std::string bytes = icoFile(icons);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "make-ico: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
