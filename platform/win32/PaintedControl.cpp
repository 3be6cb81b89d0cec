/*
 * Draws part of a window into a bitmap in memory and copies it over in one go, which keeps the
 * steps in between off the screen. GDI text and direct pixel writes share the bitmap, and both
 * take positions in the target's coordinates.
 */
#include "PaintedControl.h"

#include "TRect.h"

BackBuffer::BackBuffer(HDC target, const RECT &area) : m_area(area)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down, as PixelImage's rows are
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    m_bitmap = CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<Pixel *>(bits);
    m_dc = CreateCompatibleDC(target);
    m_before = SelectObject(m_dc, m_bitmap);
    // The point (area.left, area.top) now lands on the bitmap's pixel (0, 0). This holds for GDI
    // calls alone; overlay subtracts the corner itself.
    SetViewportOrgEx(m_dc, -area.left, -area.top, nullptr);
}

BackBuffer::~BackBuffer()
{
    // A bitmap cannot be deleted while it is selected into a DC, so the former one goes back
    // first.
    SelectObject(m_dc, m_before);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
}

void BackBuffer::overlay(const PixelImage &pixels, int left, int top)
{
    if (!m_bits)
        return;
    // What GDI has drawn so far must be in the bits before they are written.
    GdiFlush();
    const int width = m_area.right - m_area.left;
    const TRect onBuffer{left - m_area.left, top - m_area.top, left - m_area.left + pixels.width,
                         top - m_area.top + pixels.height};
    const TRect shown = intersected(onBuffer, {0, 0, width, m_area.bottom - m_area.top});
    for (int y = shown.Top; y < shown.Bottom; ++y) {
        // With the area's left at 100 and an image 30 wide at 90, onBuffer runs from -10 to 20 and
        // shown starts at 0, so reading begins at the image's column 10.
        const Pixel *from = pixels.row(y - onBuffer.Top) + (shown.Left - onBuffer.Left);
        Pixel *to = m_bits + std::size_t(y) * std::size_t(width) + std::size_t(shown.Left);
        for (int x = 0; x < shown.Width(); ++x) {
            if (from[x] != TransparentPixel)
                to[x] = from[x];
        }
    }
}

void BackBuffer::text(const std::wstring &line, RECT within, HFONT font, COLORREF colour,
                      UINT format)
{
    HGDIOBJ before = SelectObject(m_dc, font);
    SetBkMode(m_dc, TRANSPARENT);
    SetTextColor(m_dc, colour);
    DrawTextW(m_dc, line.c_str(), int(line.size()), &within, format | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(m_dc, before);
}

void BackBuffer::show(HDC target) const
{
    BitBlt(target, m_area.left, m_area.top, m_area.right - m_area.left, m_area.bottom - m_area.top,
           m_dc, m_area.left, m_area.top, SRCCOPY);
}
