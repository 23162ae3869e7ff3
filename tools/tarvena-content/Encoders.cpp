#include "Encoders.h"

#include "Canvas.h"

#include <stdexcept>
#include <string>

namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutText(std::vector<std::uint8_t>& out, const char* fourCc) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(fourCc[i]));
}

// BITMAPINFOHEADER without a palette.
void PutInfoHeader(std::vector<std::uint8_t>& out, int width, int height, int bits,
                   std::uint32_t imageSize) {
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(bits));
    Put32(out, 0); // BI_RGB
    Put32(out, imageSize);
    Put32(out, 2835); // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
}

} // namespace

std::vector<std::uint8_t> EncodeBmp(const Canvas& canvas) {
    const int w = canvas.Width(), h = canvas.Height();
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
    const std::uint32_t imageSize = rowBytes * static_cast<std::uint32_t>(h);
    std::vector<std::uint8_t> out;
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + imageSize);
    Put32(out, 0);
    Put32(out, 54);
    PutInfoHeader(out, w, h, 24, imageSize);
    const std::vector<std::uint8_t> px = canvas.Bgra();
    for (int y = h - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            // Artwork is opaque; anything left translucent is laid on black.
            const unsigned a = p[3];
            out.push_back(static_cast<std::uint8_t>(p[0] * a / 255));
            out.push_back(static_cast<std::uint8_t>(p[1] * a / 255));
            out.push_back(static_cast<std::uint8_t>(p[2] * a / 255));
        }
        while (out.size() - start < rowBytes)
            out.push_back(0);
    }
    return out;
}

std::vector<std::uint8_t> EncodeCur(const Canvas& canvas, int hotX, int hotY) {
    const int w = canvas.Width(), h = canvas.Height();
    if (w != 32 || h != 32) throw std::runtime_error("cursors are 32x32");
    const std::uint32_t colourBytes = 32 * 32 * 4;
    const std::uint32_t maskBytes = 32 * 4; // 32 rows of 32 bits
    const std::uint32_t imageBytes = 40 + colourBytes + maskBytes;

    std::vector<std::uint8_t> out;
    // Directory: reserved, type 2 (cursor), one image.
    Put16(out, 0);
    Put16(out, 2);
    Put16(out, 1);
    // Entry: width, height, colour count, reserved, hot spot, size, offset.
    out.push_back(32);
    out.push_back(32);
    out.push_back(0);
    out.push_back(0);
    Put16(out, static_cast<unsigned>(hotX));
    Put16(out, static_cast<unsigned>(hotY));
    Put32(out, imageBytes);
    Put32(out, 22);
    // The image's height counts the colour rows and the mask rows together.
    PutInfoHeader(out, 32, 64, 32, colourBytes + maskBytes);

    const std::vector<std::uint8_t> px = canvas.Bgra();
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            out.insert(out.end(), p, p + 4);
        }
    for (int y = h - 1; y >= 0; --y) {
        std::uint32_t bits = 0;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t alpha = px[(static_cast<std::size_t>(y) * w + x) * 4 + 3];
            if (alpha == 0) bits |= 1u << (31 - x);
        }
        out.push_back(static_cast<std::uint8_t>(bits >> 24));
        out.push_back(static_cast<std::uint8_t>(bits >> 16));
        out.push_back(static_cast<std::uint8_t>(bits >> 8));
        out.push_back(static_cast<std::uint8_t>(bits));
    }
    return out;
}

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    PutText(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    Put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutText(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : samples)
        Put16(out, static_cast<std::uint16_t>(s));
    return out;
}
