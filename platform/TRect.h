/*
 * Pixel rectangles with half-open edges, so sizes are plain differences and two rectangles sharing
 * an edge share no pixel.
 */
#pragma once

// A rectangle in pixels; Right and Bottom lie just outside it.
struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Contains(int x, int y) const
    {
        return x >= Left && x < Right && y >= Top && y < Bottom;
    }
    friend constexpr bool operator==(const TRect &, const TRect &) = default;
};

constexpr TRect intersected(const TRect &a, const TRect &b)
{
    // The overlap runs from the larger near edge to the smaller far one: 0..10 and 5..20 give
    // 5..10.
    TRect r{a.Left > b.Left ? a.Left : b.Left, a.Top > b.Top ? a.Top : b.Top,
            a.Right < b.Right ? a.Right : b.Right, a.Bottom < b.Bottom ? a.Bottom : b.Bottom};
    // Rectangles that do not meet give crossed edges, such as 8..5; every empty result becomes the
    // zero rectangle, so they compare equal.
    return r.IsEmpty() ? TRect{} : r;
}
