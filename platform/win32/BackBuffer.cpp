/*
 * Gives the form a bitmap to paint into before anything reaches the screen. begin must succeed
 * first: it sets the area and the clip, and makes the bitmap if the client size has changed. GDI
 * drawing, overlay and text then build up the picture in call order, and show copies the area out.
 */
#include "BackBuffer.h"

#include "TRect.h"

BackBuffer::~BackBuffer()
{
    release();
}

void BackBuffer::release()
{
    if (!m_dc)
        return;
    // GDI does not delete a bitmap that is still selected into a device context, so the first one
    // goes back in before both are freed.
    SelectObject(m_dc, m_before);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
    m_dc = nullptr;
    m_bitmap = nullptr;
    m_bits = nullptr;
    m_size = {};
}

// Made once for each size of the client area: a bitmap made and freed at
// every painting would cost more than the painting of a cell itself.
bool BackBuffer::begin(HDC target, SIZE client, const RECT &area)
{
    const RECT all{0, 0, client.cx, client.cy};
    if (!IntersectRect(&m_area, &area, &all))
        return false;
    if (client.cx != m_size.cx || client.cy != m_size.cy) {
        release();
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = client.cx;
        info.bmiHeader.biHeight = -client.cy; // top-down, as PixelImage's rows are
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void *bits = nullptr;
        m_bitmap = CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!m_bitmap)
            return false;
        m_bits = static_cast<Pixel *>(bits);
        m_dc = CreateCompatibleDC(target);
        m_before = SelectObject(m_dc, m_bitmap);
        // Set only now, so that a failed bitmap leaves the size zero and the next painting tries
        // again.
        m_size = client;
    }
    // IntersectClipRect can only shrink the clip, so the last painting's is removed first.
    SelectClipRgn(m_dc, nullptr);
    IntersectClipRect(m_dc, m_area.left, m_area.top, m_area.right, m_area.bottom);
    return true;
}

void BackBuffer::overlay(const PixelImage &pixels, int left, int top)
{
    if (!m_bits)
        return;
    // What GDI has drawn so far must be in the bits before they are written.
    GdiFlush();
    const TRect onBuffer{left, top, left + pixels.width, top + pixels.height};
    const TRect shown = intersected(
        onBuffer, {int(m_area.left), int(m_area.top), int(m_area.right), int(m_area.bottom)});
    for (int y = shown.Top; y < shown.Bottom; ++y) {
        // An image 10 wide laid at left -3 has shown.Left 0, so reading starts at its column 3.
        const Pixel *from = pixels.row(y - onBuffer.Top) + (shown.Left - onBuffer.Left);
        Pixel *to = m_bits + std::size_t(y) * std::size_t(m_size.cx) + std::size_t(shown.Left);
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
    // The font stays the caller's; unselecting it here leaves the caller free to delete it.
    SelectObject(m_dc, before);
}

void BackBuffer::show(HDC target) const
{
    BitBlt(target, m_area.left, m_area.top, m_area.right - m_area.left, m_area.bottom - m_area.top,
           m_dc, m_area.left, m_area.top, SRCCOPY);
}
