// BMP and JPEG pictures as the screens load them: the header is checked at load,
// the pixels decoded on first use. Nothing may crash, and a picture that loads
// has the size its header promised within the toolkit's limits.
#include "FuzzSupport.h"
#include "Graphics.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte picks the decoder, as the extension does in the program.
    const char* name = (data[0] & 1) ? "picture.jpg" : "picture.bmp";
    const std::string path = ScratchFile(name, data + 1, size - 1);
    TPicture picture;
    try {
        picture.LoadFromFile(path);
    } catch (const std::exception&) {
        return 0;
    }
    const int w = picture.Width(), h = picture.Height();
    FUZZ_CHECK(w >= 0 && h >= 0 && w <= 32768 && h <= 32768);
    FUZZ_CHECK(std::int64_t(w) * h <= std::int64_t(64) << 20);
    if (w > 0 && h > 0) {
        // Decoding happens here; touch the first and the last row.
        const std::uint32_t* first = picture.Bitmap().ScanLine(0);
        const std::uint32_t* last = picture.Bitmap().ScanLine(h - 1);
        volatile std::uint32_t sink = first[0] ^ last[w - 1];
        (void)sink;
    }
    return 0;
}
