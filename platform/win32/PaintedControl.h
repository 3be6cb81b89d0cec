#pragma once

#include "AccessibleDescription.h"
#include "PixelImage.h"

#include <windows.h>

#include <string>

class TControl;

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

// A control the form paints itself, with no window of its own. The form
// paints it in the stored order and routes the pointer to it; positions are
// the form's client area in device pixels. A screen reader learns of it
// through the form's accessible object, which asks its description.
class PaintedControl : public AccessibleDescription
{
public:
    virtual ~PaintedControl() = default;
    virtual TControl &control() const = 0;
    // Where the control lies in the client area, in device pixels.
    virtual RECT placeOnForm() const = 0;
    virtual void paint(BackBuffer &buffer) = 0;
    // The form's density or font changed.
    virtual void rescale() = 0;

    // A left press on the control; the form holds the pointer for it until
    // release.
    virtual void pointerPressed(WPARAM, POINT) {}
    // Every movement over the control, and every one while it holds the pointer.
    virtual void pointerMoved(WPARAM, POINT) {}
    virtual void pointerReleased(WPARAM, POINT) {}
    // The pointer was taken away between press and release.
    virtual void pointerLost() {}
    // The pointer came over the control or left it, no button held.
    virtual void hovered(bool) {}
};
