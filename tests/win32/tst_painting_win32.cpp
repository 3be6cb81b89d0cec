// The editor's form on Win32, which paints its pictures, label and button
// itself: what a change asks Windows to repaint, what a repaint of any part
// shows, and the painted controls after the window moved to a denser
// monitor. Run under Wine, on the session's X server.
#include "ShownEditor.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr UINT Densities[] = {96, 144};

using Rects = std::vector<TRect>;

TRect onForm(const TControl &control, const TRect &part)
{
    return {control.Left() + part.Left, control.Top() + part.Top, control.Left() + part.Right,
            control.Top() + part.Bottom};
}

// Windows keeps only what lies in the client area waiting for a repaint.
std::string describeOnClient(const Rects &designed, UINT dpi, const RECT &client)
{
    std::vector<RECT> device;
    for (const TRect &rect : designed) {
        const RECT onDevice = scaled(rect, dpi);
        RECT shown{};
        IntersectRect(&shown, &onDevice, &client);
        device.push_back(shown);
    }
    return describeUnion(device);
}

std::string hex(Pixel pixel)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06x", unsigned(pixel & 0xffffffu));
    return text;
}

// Where the screen, from (left, top) on, differs from the expected pixels:
// the first difference and how many more; empty where none does.
std::string differences(const PixelImage &screen, int left, int top, const PixelImage &expected)
{
    std::string first;
    int count = 0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const int sx = left + x, sy = top + y;
            const bool onScreen = sx >= 0 && sy >= 0 && sx < screen.width && sy < screen.height;
            const Pixel shown = onScreen ? screen.pixel(sx, sy) : 0;
            if (onScreen && shown == expected.pixel(x, y))
                continue;
            if (count++ == 0)
                first = "at (" + std::to_string(sx) + "," + std::to_string(sy) + ") " +
                        (onScreen ? hex(shown) : "beyond the client area") + " for " +
                        hex(expected.pixel(x, y));
        }
    }
    return count ? first + ", and " + std::to_string(count - 1) + " more" : "";
}

// The picture as the form must show it at a density: each designed pixel a
// block of the device pixels its place covers, in the picture's own colour;
// a transparent picture's see-through pixels show what lies beneath.
PixelImage shownPicture(const TImage &image, UINT dpi, Pixel beneath)
{
    const PixelImage &picture = image.Picture()->Image();
    const TRect place = image.BoundsRect();
    const RECT device = scaled(place, dpi);
    PixelImage shown(device.right - device.left, device.bottom - device.top, beneath);
    const Pixel key = transparentColorOf(picture);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Pixel own = picture.pixel(x, y);
            const Pixel colour = image.Transparent() && own == key ? beneath : own;
            for (int dy = scaled(place.Top + y, dpi); dy < scaled(place.Top + y + 1, dpi); ++dy)
                for (int dx = scaled(place.Left + x, dpi); dx < scaled(place.Left + x + 1, dpi);
                     ++dx)
                    shown.pixel(dx - device.left, dy - device.top) = colour;
        }
    }
    return shown;
}

// The smallest rectangle holding every pixel in the area that is not the
// form's face.
RECT inkWithin(const PixelImage &screen, const RECT &area)
{
    const Pixel face = faceColour();
    RECT ink{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (screen.pixel(x, y) == face)
                continue;
            ink = {std::min(ink.left, LONG(x)), std::min(ink.top, LONG(y)),
                   std::max(ink.right, LONG(x + 1)), std::max(ink.bottom, LONG(y + 1))};
        }
    }
    return ink.left < ink.right ? ink : RECT{};
}

constexpr const char *OffScreen =
    "the window reaches beyond the screen, where Wine keeps no pixels";

// The right-hand column below the tank and above the edit field, where only
// the label's letters are drawn; and below the edit field, only Save.
constexpr TRect AroundLabel{500, 313, 583, 360};
constexpr TRect AroundSave{500, 381, 583, 504};

} // namespace

TEST_CASE("a painted control's change makes Windows repaint its own rectangle only")
{
    struct Case
    {
        const char *name;
        // Makes the change; returns what must be repainted, in designed pixels.
        Rects (*change)(TForm1 &form);
    };
    const Case cases[] = {
        {"a cell drawn inside the map",
         [](TForm1 &f) {
             f.Image1->Canvas()->Draw(50, 75, f.Image3->Picture());
             return Rects{onForm(*f.Image1, {50, 75, 75, 100})};
         }},
        {"a picture cut by the map's right and bottom edges",
         [](TForm1 &f) {
             f.Image1->Canvas()->Draw(490, 480, f.Image3->Picture());
             return Rects{onForm(*f.Image1, {490, 480, 500, 500})};
         }},
        {"a picture cut by the map's left and top edges",
         [](TForm1 &f) {
             f.Image1->Canvas()->Draw(-10, -5, f.Image3->Picture());
             return Rects{onForm(*f.Image1, {0, 0, 15, 20})};
         }},
        {"a drawing on a palette tile, away from the form's corner",
         [](TForm1 &f) {
             f.Image2->Canvas()->Draw(10, 12, f.Image3->Picture());
             return Rects{onForm(*f.Image2, {10, 12, 25, 25})};
         }},
        {"a drawing on a transparent marker, whose see-through colour it may change",
         [](TForm1 &f) {
             f.Image8->Canvas()->Draw(20, 20, f.Image3->Picture());
             return Rects{f.Image8->BoundsRect()};
         }},
        {"the label's caption made longer",
         [](TForm1 &f) {
             const TRect before = f.Label1->BoundsRect();
             f.Label1->setCaption("Танков на карте:");
             return Rects{before, f.Label1->BoundsRect()};
         }},
        {"the label's caption made shorter",
         [](TForm1 &f) {
             const TRect before = f.Label1->BoundsRect();
             f.Label1->setCaption("Т");
             return Rects{before, f.Label1->BoundsRect()};
         }},
        {"the flag dragged onto the map: its old place and its new one",
         [](TForm1 &f) {
             const TRect before = f.Image8->BoundsRect();
             f.Image8->MouseMove(TShiftStateFlag::ssLeft, 105 - before.Left, 260 - before.Top);
             return Rects{before, {100, 250, 125, 275}};
         }},
    };
    // One window for both densities: a window's end costs Wine seconds.
    ShownEditor editor;
    for (UINT dpi : Densities) {
        CAPTURE(dpi);
        if (dpi != editor.dpi())
            editor.moveToDensity(dpi);
        for (const Case &row : cases) {
            INFO(std::string(row.name));
            REQUIRE(editor.invalidPart() == "<empty>");
            const Rects expected = row.change(editor.form);
            CHECK(editor.invalidPart() == describeOnClient(expected, dpi, editor.clientArea()));
            UpdateWindow(editor.window());
        }
    }
}

TEST_CASE("a move to another monitor's density makes Windows repaint all of the client area")
{
    // The window class asks for no repaint on a resize, so Windows itself
    // would repaint only what the larger frame uncovers, and leave the rest
    // as painted at the old density.
    ShownEditor editor;
    for (UINT dpi : {144u, 96u}) {
        CAPTURE(dpi);
        REQUIRE(editor.invalidPart() == "<empty>");
        editor.sendDensityChange(dpi);
        CHECK(editor.invalidPart() == describeUnion({editor.clientArea()}));
        editor.settle();
    }
}

TEST_CASE("a repaint of any part of the client area shows there what a full repaint shows")
{
    struct Case
    {
        const char *name;
        // In device pixels of the client area.
        RECT (*part)(UINT dpi, const RECT &client);
    };
    const Case cases[] = {
        {"partly above and left of the client area, over the map",
         [](UINT, const RECT &) {
             return RECT{-30, -20, 41, 53};
         }},
        {"partly below and right of it, over Save",
         [](UINT, const RECT &c) {
             return RECT{c.right - 61, c.bottom - 33, c.right + 40, c.bottom + 9};
         }},
        {"wholly right of it",
         [](UINT, const RECT &c) {
             return RECT{c.right + 10, 10, c.right + 90, 90};
         }},
        {"wholly above it",
         [](UINT, const RECT &) {
             return RECT{10, -90, 90, -10};
         }},
        {"across the map's right edge",
         [](UINT d, const RECT &) {
             return RECT{scaled(500, d) - 7, 101, scaled(500, d) + 9, 131};
         }},
        {"across a tile's top-left corner",
         [](UINT d, const RECT &) {
             return RECT{scaled(536, d) - 5, scaled(16, d) - 3, scaled(536, d) + 11,
                         scaled(16, d) + 7};
         }},
        {"across the flag's right edge, see-through pixels included",
         [](UINT d, const RECT &) {
             return RECT{scaled(529, d) - 7, scaled(256, d) + 3, scaled(529, d) + 4,
                         scaled(281, d) + 2};
         }},
        {"through the label's letters",
         [](UINT d, const RECT &) {
             return RECT{scaled(512, d) + 5, scaled(344, d) + 3, scaled(512, d) + 17,
                         scaled(344, d) + 9};
         }},
        {"across Save's top edge",
         [](UINT d, const RECT &) {
             return RECT{scaled(512, d) + 11, scaled(472, d) - 4, scaled(577, d) - 3,
                         scaled(472, d) + 11};
         }},
    };
    ShownEditor editor;
    // A cell that differs from the map's background, for the map rows.
    editor.form.Image1->Canvas()->Draw(0, 0, editor.form.Image3->Picture());
    for (UINT dpi : Densities) {
        CAPTURE(dpi);
        if (dpi != editor.dpi())
            editor.moveToDensity(dpi);
        REQUIRE_MESSAGE(editor.clientOnScreen(), OffScreen);
        const RECT client = editor.clientArea();
        for (const Case &row : cases) {
            const RECT part = row.part(dpi, client);
            INFO(std::string(row.name) << ": " << describe(part));
            InvalidateRect(editor.window(), nullptr, FALSE);
            UpdateWindow(editor.window());
            const PixelImage full = editor.pixels();

            editor.scribble();
            PixelImage expected = editor.pixels();
            InvalidateRect(editor.window(), &part, FALSE);
            UpdateWindow(editor.window());
            const PixelImage shown = editor.pixels();

            RECT repainted{};
            if (IntersectRect(&repainted, &part, &client)) {
                bool scribbled = true;
                for (int y = repainted.top; y < repainted.bottom; ++y) {
                    for (int x = repainted.left; x < repainted.right; ++x) {
                        scribbled = scribbled && expected.pixel(x, y) == ScribbleColour;
                        expected.pixel(x, y) = full.pixel(x, y);
                    }
                }
                REQUIRE_MESSAGE(scribbled, "the part was not covered before its repaint");
            }
            CHECK(differences(shown, 0, 0, expected) == "");
        }
    }
}

TEST_CASE("after a move to a denser monitor the painted controls lie at their places scaled, "
          "crisp")
{
    constexpr UINT Denser = 144;
    ShownEditor editor;
    TForm1 &form = editor.form;
    form.Image1->Canvas()->Draw(25, 25, form.Image2->Picture());
    editor.settle();
    const RECT labelBefore = inkWithin(editor.pixels(), scaled(AroundLabel, editor.dpi()));

    editor.moveToDensity(Denser);
    REQUIRE_MESSAGE(editor.clientOnScreen(), OffScreen);
    const PixelImage screen = editor.pixels();
    REQUIRE(describe(editor.clientArea()) ==
            describe(scaled(TRect{0, 0, form.ClientWidth(), form.ClientHeight()}, Denser)));

    // Every picture, each designed pixel a block of its own colour.
    for (const auto &component : form.Components()) {
        const auto *image = dynamic_cast<const TImage *>(component.get());
        if (!image)
            continue;
        INFO(image->Name());
        const RECT place = scaled(image->BoundsRect(), Denser);
        CHECK(differences(screen, place.left, place.top,
                          shownPicture(*image, Denser, faceColour())) == "");
    }
    // Save, all of it and nothing beside it.
    CHECK(describe(inkWithin(screen, scaled(AroundSave, Denser))) ==
          describe(scaled(form.SpeedButton1->BoundsRect(), Denser)));
    {
        // The label's letters, within its place and in the larger font.
        const RECT letters = inkWithin(screen, scaled(AroundLabel, Denser));
        const RECT place = scaled(form.Label1->BoundsRect(), Denser);
        INFO("letters " << describe(letters) << " at 96 dpi " << describe(labelBefore)
                        << ", the label's place " << describe(place));
        RECT both{};
        IntersectRect(&both, &letters, &place);
        CHECK(EqualRect(&both, &letters));
        // Text scales by its font's whole pixel sizes: 11 px become 16.
        CHECK((letters.bottom - letters.top) * 10 >= (labelBefore.bottom - labelBefore.top) * 13);
        CHECK((letters.right - letters.left) * 10 >= (labelBefore.right - labelBefore.left) * 13);
    }
}
