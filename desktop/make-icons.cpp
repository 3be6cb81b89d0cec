// Build-time tool: writes the application icon at each requested size.
// Usage: make-icons OUTPUT_DIR NAME SIZE...
// writes OUTPUT_DIR/<SIZE>x<SIZE>/apps/NAME.png, the hicolor theme's layout.
// The art is toolkit-free; Qt is used here only to write PNG files.
#include "IconArt.h"
#include "Pictures.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

bool savePng(const PixelImage &icon, const QString &path)
{
    // PixelImage's rows are QImage::Format_ARGB32's layout exactly.
    const QImage image(reinterpret_cast<const uchar *>(icon.pixels.data()), icon.width, icon.height,
                       icon.width * int(sizeof(Pixel)), QImage::Format_ARGB32);
    return image.save(path, "PNG");
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR NAME SIZE...\n", argv[0]);
        return 2;
    }
    const PixelImage picture = builtInPicture("Tank");
    const QDir output(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "make-icons: bad size %s\n", argv[i]);
            return 2;
        }
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString path =
            output.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        if (!output.mkpath(folder) || !savePng(IconArt::iconImage(picture, size), path)) {
            std::fprintf(stderr, "make-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
