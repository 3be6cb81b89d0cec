#pragma once

#include "PixelImage.h"

#include <windows.h>

#include <string>

// What the form paints its painted controls into: one bitmap of the client
// area's size, kept from one painting to the next, reachable both as a
// device context, whose logical coordinates are the client area's device
// pixels, and as pixels. Each painting covers only its area, clipped to it,
// and paints every pixel of it anew.
class BackBuffer
{
public:
    BackBuffer() = default;
    ~BackBuffer();
    BackBuffer(const BackBuffer &) = delete;
    BackBuffer &operator=(const BackBuffer &) = delete;

    // Readies the buffer for painting the area of a client area of the size
    // given; false if there is nothing to paint.
    bool begin(HDC target, SIZE client, const RECT &area);

    HDC dc() const { return m_dc; }
    const RECT &area() const { return m_area; }
    // Lays the pixels over the buffer with their top-left at (left, top) in
    // the client area; see-through pixels leave what lies beneath.
    void overlay(const PixelImage &pixels, int left, int top);
    // Writes one line of text in the font and colour, on what lies beneath,
    // within the rectangle, placed by DrawText's format flags.
    void text(const std::wstring &line, RECT within, HFONT font, COLORREF colour, UINT format);
    // Shows the buffer at its place in the target.
    void show(HDC target) const;

private:
    void release();

    RECT m_area{};
    SIZE m_size{};
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_before = nullptr;
    Pixel *m_bits = nullptr;
};
