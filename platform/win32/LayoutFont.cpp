#include "LayoutFont.h"

#include "Unicode.h"

#include <cwchar>

namespace {

// MS Sans Serif is a bitmap font that Windows installs for the system's own
// code page only: on a Western Windows it has no Cyrillic, and Russian text
// drew as black bars. Windows' own dialogs moved from it to the outline face
// behind the "MS Shell Dlg 2" alias, which covers Cyrillic on every Windows
// language and in Wine alike.
std::wstring faceToRequest(const std::string &designedFace)
{
    if (designedFace == "MS Sans Serif")
        return L"MS Shell Dlg 2";
    return widened(designedFace);
}

} // namespace

LOGFONTW layoutFont(const std::string &face, int designedPixelSize, const Density &density)
{
    LOGFONTW font{};
    // Negative: the characters' height, without the line's leading.
    font.lfHeight = -density.toDevice(designedPixelSize);
    font.lfWeight = FW_NORMAL;
    // Any character set: the text decides which glyphs are needed.
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    const std::wstring requested = faceToRequest(face);
    std::wcsncpy(font.lfFaceName, requested.c_str(), LF_FACESIZE - 1);
    return font;
}
