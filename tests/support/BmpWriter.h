#pragma once
// Small uncompressed bottom-up BMP files for the tests' fixture media: 24-bit,
// or with a palette.
#include "Types.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

// A palette BMP: 1 bit per pixel for one colour, 8 for up to 256; pixel (x, y)
// takes colour index(x, y).
inline std::string PaletteBmp(int width, int height, const std::vector<TColor>& colours,
                              const std::function<int(int x, int y)>& index) {
    const int bpp = colours.size() == 1 ? 1 : 8;
    const int paletteSize = bpp == 1 ? 2 : 256;
    const int stride = ((width * bpp + 31) / 32) * 4;
    const std::uint32_t offset = 14 + 40 + 4 * paletteSize;
    std::string out = "BM";
    PutLe(out, offset + stride * height, 4);
    PutLe(out, 0, 4);
    PutLe(out, offset, 4);
    PutLe(out, 40, 4);
    PutLe(out, width, 4);
    PutLe(out, height, 4);
    PutLe(out, 1, 2);
    PutLe(out, bpp, 2);
    PutLe(out, 0, 4);
    PutLe(out, stride * height, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, paletteSize, 4);
    PutLe(out, 0, 4);
    for (int i = 0; i < paletteSize; ++i) {
        const TColor c = colours[std::min<std::size_t>(i, colours.size() - 1)];
        out += static_cast<char>(GetBValue(c));
        out += static_cast<char>(GetGValue(c));
        out += static_cast<char>(GetRValue(c));
        out += '\0';
    }
    for (int y = height - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        if (bpp == 8)
            for (int x = 0; x < width; ++x)
                row[x] = static_cast<char>(index(x, y));
        out += row; // one colour: every bit 0
    }
    return out;
}

} // namespace testbmp
