// Cursor files (the Windows .cur format) and the screen's cursor table.
#include "ToolkitTestSupport.h"

#include <png.h>

#include <cstring>

using namespace toolkit_test;

namespace {

using Bytes = std::vector<unsigned char>;

void Put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(Bytes& b, unsigned v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// One cursor image: the directory with its hot spot, then the payload.
Bytes CurFile(int hotX, int hotY, const Bytes& payload, int width = 8, int height = 8) {
    Bytes b;
    Put16(b, 0);
    Put16(b, 2); // a cursor
    Put16(b, 1);
    b.push_back(static_cast<unsigned char>(width));
    b.push_back(static_cast<unsigned char>(height));
    b.push_back(0);
    b.push_back(0);
    Put16(b, hotX);
    Put16(b, hotY);
    Put32(b, static_cast<unsigned>(payload.size()));
    Put32(b, 22);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// An 8×8 device-independent bitmap. `colour(x, y)` gives 0xRRGGBB (24/32 bpp) or
// a palette index; `masked(x, y)` the AND bit. Rows are written bottom-up.
template <class Colour, class Masked>
Bytes Dib(int bpp, const std::vector<unsigned>& palette, Colour colour, Masked masked,
          bool withMask = true) {
    const int w = 8, h = 8;
    Bytes b;
    Put32(b, 40);
    Put32(b, w);
    Put32(b, h * 2);
    Put16(b, 1);
    Put16(b, bpp);
    Put32(b, 0);
    for (int i = 0; i < 5; ++i)
        Put32(b, i == 3 ? static_cast<unsigned>(palette.size()) : 0);
    for (unsigned c : palette)
        Put32(b, c);
    const int stride = ((w * bpp + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        Bytes row(stride, 0);
        for (int x = 0; x < w; ++x) {
            const unsigned c = colour(x, y);
            switch (bpp) {
            case 1:
                row[x / 8] |= (c & 1) << (7 - x % 8);
                break;
            case 4:
                row[x / 2] |= (c & 15) << (x % 2 ? 0 : 4);
                break;
            case 8:
                row[x] = static_cast<unsigned char>(c);
                break;
            case 24:
                row[x * 3] = c & 255;
                row[x * 3 + 1] = (c >> 8) & 255;
                row[x * 3 + 2] = (c >> 16) & 255;
                break;
            case 32:
                row[x * 4] = c & 255;
                row[x * 4 + 1] = (c >> 8) & 255;
                row[x * 4 + 2] = (c >> 16) & 255;
                row[x * 4 + 3] = (c >> 24) & 255;
                break;
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    if (withMask) {
        for (int y = h - 1; y >= 0; --y) {
            Bytes row(4, 0);
            for (int x = 0; x < w; ++x)
                row[x / 8] |= (masked(x, y) ? 1 : 0) << (7 - x % 8);
            b.insert(b.end(), row.begin(), row.end());
        }
    }
    return b;
}

class CursorFileTest : public ToolkitTest {
  protected:
    CursorHandle Load(const std::string& name, const Bytes& bytes) {
        WriteBytes(dir_ / name, bytes);
        return LoadCursorFromFile(dir_ / name);
    }
    TempFolder dir_;
};

// The left column is transparent (AND set, colour black); the rest shows colours.
bool LeftColumn(int x, int) {
    return x == 0;
}

TEST_F(CursorFileTest, BitmapCursorsOfEveryDepthGiveTheirPixelsMaskAndHotSpot) {
    struct Case {
        int bpp;
        std::vector<unsigned> palette;
    };
    const Case cases[] = {
        {1, {0x000000, 0xFFFFFF}},
        {4, {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000}},
        {8, {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000}},
        {24, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpp);
        // Row 1 white, row 2 red (blue for 1 bpp: white), the rest black.
        auto colour = [&](int x, int y) -> unsigned {
            if (x == 0) return 0;
            if (c.bpp == 24) return y == 1 ? 0xFFFFFF : y == 2 ? 0xFF0000 : 0x000000;
            if (c.bpp == 1) return y == 1 || y == 2 ? 1 : 0;
            return y == 1 ? 1 : y == 2 ? 4 : 0;
        };
        const CursorHandle cur = Load("c" + std::to_string(c.bpp) + ".cur",
                                      CurFile(3, 5, Dib(c.bpp, c.palette, colour, LeftColumn)));
        ASSERT_TRUE(cur);
        EXPECT_EQ(cur->system, CursorImage::System::None);
        EXPECT_EQ(cur->width, 8);
        EXPECT_EQ(cur->height, 8);
        EXPECT_EQ(cur->hotX, 3);
        EXPECT_EQ(cur->hotY, 5);
        EXPECT_EQ(cur->argb[0 * 8 + 0], 0u) << "masked: transparent";
        EXPECT_EQ(cur->argb[1 * 8 + 3], 0xFFFFFFFFu) << "top-down order, white";
        EXPECT_EQ(cur->argb[2 * 8 + 3], c.bpp == 1 ? 0xFFFFFFFFu : 0xFFFF0000u);
        EXPECT_EQ(cur->argb[7 * 8 + 7], 0xFF000000u) << "opaque black";
    }
}

TEST_F(CursorFileTest, ThirtyTwoBitCursorsUseTheirAlphaOrElseTheMask) {
    auto withAlpha = [](int x, int) -> unsigned { return x < 4 ? 0x80123456u : 0x00000000u; };
    CursorHandle cur = Load("alpha.cur", CurFile(0, 0, Dib(32, {}, withAlpha, LeftColumn)));
    ASSERT_TRUE(cur);
    EXPECT_EQ(cur->argb[0], 0x80123456u) << "the alpha channel wins over the mask";
    EXPECT_EQ(cur->argb[7], 0u);

    auto noAlpha = [](int, int) -> unsigned { return 0x00ABCDEFu; };
    cur = Load("mask.cur", CurFile(0, 0, Dib(32, {}, noAlpha, LeftColumn)));
    ASSERT_TRUE(cur);
    EXPECT_EQ(cur->argb[0], 0xFF000000u) << "masked but coloured: would invert, shown black";
    EXPECT_EQ(cur->argb[1], 0xFFABCDEFu);
}

TEST_F(CursorFileTest, PngPayloadKeepsItsTransparency) {
    // A 2×2 PNG: opaque red, transparent, half-transparent green, opaque blue.
    const unsigned char rgba[] = {255, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 2;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr));
    Bytes png(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, rgba, 0, nullptr));
    png.resize(size);

    const CursorHandle cur = Load("png.cur", CurFile(1, 1, png, 2, 2));
    ASSERT_TRUE(cur);
    EXPECT_EQ(cur->width, 2);
    EXPECT_EQ(cur->hotX, 1);
    EXPECT_EQ(cur->argb,
              (std::vector<std::uint32_t>{0xFFFF0000u, 0x00000000u, 0x8000FF00u, 0xFF0000FFu}));
}

TEST_F(CursorFileTest, BrokenOrMissingFilesGiveNoCursor) {
    auto black = [](int, int) -> unsigned { return 0; };
    const Bytes good = CurFile(0, 0, Dib(24, {}, black, LeftColumn));
    ASSERT_TRUE(Load("good.cur", good));

    Bytes icon = good;
    icon[2] = 1; // an icon, not a cursor
    Bytes truncated(good.begin(), good.begin() + 60);
    Bytes badOffset = good;
    badOffset[18] = 0xFF;
    Bytes compressed = good;
    compressed[22 + 16] = 1; // RLE8
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {{"icon", icon},
                          {"truncated", truncated},
                          {"bad offset", badOffset},
                          {"compressed", compressed},
                          {"empty", {}},
                          {"text", {'h', 'e', 'l', 'l', 'o'}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(std::string(c.name) + ".cur", c.bytes), nullptr);
    }
    EXPECT_EQ(LoadCursorFromFile(dir_ / "nothing-here.cur"), nullptr);
}

TEST_F(CursorFileTest, ProgramPathsFindTheFileWithoutRegardToCase) {
    auto black = [](int, int) -> unsigned { return 0; };
    WriteBytes(dir_ / "cur/hand.cur", CurFile(6, 0, Dib(24, {}, black, LeftColumn)));
    const CursorHandle cur = LoadCursorFromFile(dir_.path().string() + "\\CUR\\Hand.cur");
    ASSERT_TRUE(cur);
    EXPECT_EQ(cur->hotX, 6);
}

TEST_F(CursorFileTest, CursorTableFallsBackToTheSystemArrow) {
    EXPECT_EQ(Screen->Cursors(crHandPoint), SystemCursor(crHandPoint));
    EXPECT_EQ(SystemCursor(crHandPoint)->system, CursorImage::System::Hand);
    EXPECT_EQ(SystemCursor(crIBeam)->system, CursorImage::System::IBeam);
    EXPECT_EQ(SystemCursor(crHelp)->system, CursorImage::System::Help);
    EXPECT_EQ(Screen->Cursors(crNone), nullptr);
    EXPECT_EQ(Screen->Cursors(2), SystemCursor(crArrow)) << "no cursor of its own";
    auto own = std::make_shared<CursorImage>();
    Screen->SetCursors(2, own);
    EXPECT_EQ(Screen->Cursors(2), own);
    Screen->SetCursors(2, nullptr); // a file that failed to load
    EXPECT_EQ(Screen->Cursors(2), SystemCursor(crArrow));
}

} // namespace
