// PNG files for screenshots and expected pictures of tests.
#include "Files.h"
#include "Graphics.h"
#include "Paths.h"
#include "PixelStore.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace pictures {

void SavePng(const TBitmap& bitmap, const std::string& path) {
    if (bitmap.Empty())
        throw EInvalidGraphic("Cannot save an empty picture as PNG: \"" + path + "\"");
    const int w = bitmap.Width(), h = bitmap.Height();
    std::vector<std::uint8_t> rgb(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* s = bitmap.ScanLine(y);
        std::uint8_t* d = rgb.data() + std::size_t(y) * w * 3;
        for (int x = 0; x < w; ++x, d += 3) {
            d[0] = std::uint8_t(s[x] >> 16);
            d[1] = std::uint8_t(s[x] >> 8);
            d[2] = std::uint8_t(s[x]);
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = PNG_FORMAT_RGB;
    // Encoded in memory and saved under the file rules (names with Czech
    // letters included, on every system).
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        throw EFCreateError(path, why);
    }
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        throw EFCreateError(path, why);
    }
    bytes.resize(size);
    files::WriteAtomically(path, bytes);
}

TBitmap LoadPng(const std::string& path) {
    if (!paths::Resolve(path)) throw EFOpenError(path, "The file does not exist.");
    const std::vector<std::uint8_t> bytes = files::ReadAll(path, files::MaxPicture);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw EInvalidGraphic("PNG image is not valid: \"" + path + "\" (" + image.message + ")");
    if (image.width == 0 || image.height == 0 || image.width > png_uint_32(kMaxPictureSide) ||
        image.height > png_uint_32(kMaxPictureSide)) {
        png_image_free(&image);
        throw EInvalidGraphic("PNG image is not valid: \"" + path + "\" (bad size)");
    }
    // B, G, R, A bytes are the bitmap's 0xAARRGGBB pixels in memory.
    image.format = PNG_FORMAT_BGRA;
    TBitmap bitmap(int(image.width), int(image.height));
    std::uint32_t* px = bitmap.MutableScanLine(0);
    if (!png_image_finish_read(&image, nullptr, px, 0, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        throw EInvalidGraphic("PNG image is not valid: \"" + path + "\" (" + why + ")");
    }
    const std::size_t n = std::size_t(image.width) * image.height;
    for (std::size_t i = 0; i < n; ++i)
        px[i] |= 0xFF000000u; // pictures are opaque
    return bitmap;
}

} // namespace pictures
