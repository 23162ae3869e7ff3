#pragma once
// Small uncompressed bottom-up 24-bit BMP files for the tests' fixture media.
#include "Types.h"

#include <cstdint>
#include <functional>
#include <string>

namespace testbmp {

inline void PutLe(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 255));
}

inline std::string Bmp24(int width, int height, const std::function<TColor(int x, int y)>& colour) {
    const int stride = (width * 3 + 3) / 4 * 4;
    std::string out = "BM";
    PutLe(out, 54 + stride * height, 4);
    PutLe(out, 0, 4);
    PutLe(out, 54, 4);
    PutLe(out, 40, 4);
    PutLe(out, width, 4);
    PutLe(out, height, 4);
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    PutLe(out, 0, 4);
    PutLe(out, stride * height, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    for (int y = height - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const TColor c = colour(x, y);
            row[3 * x] = static_cast<char>(GetBValue(c));
            row[3 * x + 1] = static_cast<char>(GetGValue(c));
            row[3 * x + 2] = static_cast<char>(GetRValue(c));
        }
        out += row;
    }
    return out;
}

inline std::string Bmp24(int width, int height, TColor c) {
    return Bmp24(width, height, [c](int, int) { return c; });
}

} // namespace testbmp
