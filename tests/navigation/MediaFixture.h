#pragma once
// A small media tree for the topic and setup screens (and the test screen they
// start): every picture at the size the screens expect, each filled with a
// colour of its own so a test can tell which picture shows where. Animation
// strips get one colour per frame. Colours are exact on a 16-bit display too.
#include "FileBytes.h"
#include "TempFolder.h"
#include "Types.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

class MediaFixture {
  public:
    MediaFixture() { Build(); }

    // The media root as CdPath takes it (ending in a separator).
    std::string Root() const { return dir_.str() + "/"; }
    // The installation folder as HdPath takes it.
    std::string Hd() const { return dir_.str() + "/hd/"; }
    const TempFolder& Dir() const { return dir_; }

    // The colour of a picture (or of one frame of a strip), by its path as
    // created here ("BMP/setup/pokracuj.bmp").
    TColor Color(const std::string& path, int frame = 0) const {
        auto it = colors_.find(path);
        if (it == colors_.end() || frame >= static_cast<int>(it->second.size()))
            throw std::out_of_range("no picture " + path);
        return it->second[frame];
    }
    // Which picture (path, frame) a colour belongs to; empty when none.
    std::pair<std::string, int> Which(TColor c) const {
        for (const auto& [path, frames] : colors_)
            for (int i = 0; i < static_cast<int>(frames.size()); ++i)
                if (frames[i] == c) return {path, i};
        return {"", -1};
    }

    static std::string Topic2(int t) { return (t < 10 ? "0" : "") + std::to_string(t); }
    static int TopicHeight(int topic) { return 40 + topic; }
    struct Size {
        int w, h;
    };
    static Size PreviewSize(int kind) {
        // Each its own size, none the designed 297×73, and none over a count picture.
        static constexpr Size sizes[] = {{0, 0}, {300, 140}, {250, 100}, {260, 90}, {280, 130}};
        return sizes[kind];
    }
    static const char* PreviewFile(int kind) {
        static constexpr const char* files[] = {"", "sampl_t", "sampl_s", "sampl_r", "sampl_o"};
        return files[kind];
    }

    // A BMP of `frames` frames side by side, each frame one colour; one colour
    // is written as 1 bit per pixel, more as 8.
    void Picture(const std::string& path, int w, int h, int frames = 1) {
        std::vector<TColor> palette;
        for (int i = 0; i < frames; ++i)
            palette.push_back(NextColor());
        colors_[path] = palette;
        const int frameWidth = w;
        dir_.Write(path, Bmp(w * frames, h, palette, [&](int x, int) { return x / frameWidth; }));
    }

  private:
    TColor NextColor() {
        ++counter_;
        // Blue 200 keeps every picture apart from the screens' own dark blue.
        return RGB(8 * (counter_ % 32), 8 * ((counter_ / 32) % 32), 200);
    }

    static void Put16(std::string& s, unsigned v) {
        s += char(v & 255);
        s += char((v >> 8) & 255);
    }
    static void Put32(std::string& s, unsigned v) {
        Put16(s, v & 0xFFFF);
        Put16(s, v >> 16);
    }

    static std::string Bmp(int w, int h, const std::vector<TColor>& colors,
                           const std::function<int(int, int)>& index) {
        const int bpp = colors.size() == 1 ? 1 : 8;
        const int paletteSize = bpp == 1 ? 2 : 256;
        const int rowBytes = ((w * bpp + 31) / 32) * 4;
        const unsigned offset = 14 + 40 + 4 * paletteSize;
        std::string s = "BM";
        Put32(s, offset + rowBytes * h);
        Put32(s, 0);
        Put32(s, offset);
        Put32(s, 40);
        Put32(s, w);
        Put32(s, h);
        Put16(s, 1);
        Put16(s, bpp);
        Put32(s, 0);
        Put32(s, rowBytes * h);
        Put32(s, 2835);
        Put32(s, 2835);
        Put32(s, paletteSize);
        Put32(s, 0);
        for (int i = 0; i < paletteSize; ++i) {
            const TColor c = colors[std::min<std::size_t>(i, colors.size() - 1)];
            s += char(GetBValue(c));
            s += char(GetGValue(c));
            s += char(GetRValue(c));
            s += char(0);
        }
        for (int y = h - 1; y >= 0; --y) {
            std::string row(rowBytes, '\0');
            if (bpp == 8) {
                for (int x = 0; x < w; ++x)
                    row[x] = char(index(x, y));
            }
            s += row; // one colour: every bit 0
        }
        return s;
    }

    void Build() {
        // Topic screen.
        Picture("BMP/select/bckg.bmp", 640, 480);
        Picture("BMP/select/mkone.bmp", 91, 75);
        Picture("BMP/select/mkoneh.bmp", 91, 75);
        for (int state = 0; state <= 1; ++state)
            for (int g = 1; g <= 5; ++g)
                Picture("BMP/select/l_" + std::to_string(g) + "_" + std::to_string(state) + ".bmp",
                        300, 53);
        for (int t = 1; t <= 18; ++t)
            for (int state = 0; state <= 1; ++state)
                Picture("BMP/select/r_" + Topic2(t) + "_" + std::to_string(state) + ".bmp", 300,
                        TopicHeight(t));
        // Help pages.
        Picture("BMP/title.bmp", 640, 480);
        Picture("BMP/help/autori.bmp", 640, 480);
        Picture("BMP/help/setup.bmp", 640, 480);
        for (int k = 1; k <= 4; ++k)
            Picture("BMP/help/" + std::to_string(k) + ".bmp", 640, 480);
        // Setup screen ("bmp\setup\" and "BMP\setup\" are one folder).
        Picture("BMP/setup/mzpet.bmp", 91, 75);
        Picture("BMP/setup/mzpeth.bmp", 91, 75);
        for (int c : {5, 10, 15, 20}) {
            Picture("BMP/setup/sipka_" + std::to_string(c) + ".bmp", 95, 100);
            Picture("BMP/setup/" + std::to_string(c) + "_0.bmp", 43, 29);
            Picture("BMP/setup/" + std::to_string(c) + "_1.bmp", 43, 29);
        }
        Picture("BMP/setup/pokracuj.bmp", 94, 23, 23);
        Picture("BMP/setup/pokr1.bmp", 94, 23);
        Picture("BMP/setup/tiskni.bmp", 96, 23, 23);
        Picture("BMP/setup/tisk1.bmp", 96, 23);
        for (int k = 1; k <= 4; ++k)
            for (int state = 0; state <= 1; ++state)
                Picture("BMP/setup/" + std::to_string(k) + "_" + std::to_string(state) + ".bmp",
                        152, k <= 2 ? 72 : 70);
        for (int k = 1; k <= 4; ++k)
            Picture(std::string("BMP/setup/") + PreviewFile(k) + ".bmp", PreviewSize(k).w,
                    PreviewSize(k).h);
        for (int t = 1; t <= 18; ++t)
            Picture("BMP/setup/bckg" + std::to_string(t) + ".bmp", 640, 480);
        // The test screen that the continue button starts.
        for (const char* b : {"new", "tab", "back", "check"})
            for (int state = 0; state <= 1; ++state)
                Picture(std::string("BMP/") + b + "_" + std::to_string(state) + ".bmp", 91, 75);
        Picture("BMP/1bck_q.bmp", 640, 480);
        for (const char* p : {"q_ok", "q_ko", "4_yes", "check_ok", "check_ko"})
            Picture(std::string("BMP/") + p + ".bmp", 25, 25);
        for (int t = 1; t <= 18; ++t)
            Picture("BMP/1bck" + std::to_string(t) + ".bmp", 238, 80);
        dir_.Mkdir("hd");
    }

    TempFolder dir_;
    std::map<std::string, std::vector<TColor>> colors_;
    int counter_ = 0;
};
