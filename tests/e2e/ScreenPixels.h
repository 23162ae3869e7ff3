#pragma once
// Comparing what the real program shows under Xvfb with the pictures it was
// given: the display runs at 16 bits per pixel, so colours may lose their
// lowest bits.
#include "Graphics.h"
#include "XvfbHarness.h"

#include <cstdlib>
#include <string>

namespace pixels {

inline bool Near(TColor a, TColor b) {
    auto close = [](int x, int y) { return std::abs(x - y) <= 8; };
    return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) &&
           close(GetBValue(a), GetBValue(b));
}

// Points of `picture`, placed at (left, top) of the 640×480 desktop, that the
// screenshot does not show.
inline int Mismatches(const XvfbHarness& x, const TBitmap& shot, const TBitmap& picture, int left,
                      int top) {
    int bad = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int xx = 0; xx < picture.Width(); ++xx) {
            const TPoint p = x.ToScreen(left + xx, top + y);
            if (!Near(shot.Pixel(p.X, p.Y), picture.Pixel(xx, y))) ++bad;
        }
    return bad;
}

inline TBitmap Load(const std::string& path) {
    TBitmap b;
    b.LoadFromFile(path);
    return b;
}

inline TBitmap Cut(const TBitmap& from, int left, int top, int width, int height) {
    TBitmap out(width, height);
    out.Canvas().CopyRect(Rect(0, 0, width, height), from.Canvas(),
                          Rect(left, top, left + width, top + height));
    return out;
}

} // namespace pixels
