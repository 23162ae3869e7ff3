#pragma once
// The screens' tests write their media trees through this: each picture a BMP
// of one colour, or a strip of frames side by side with a colour per frame,
// remembered by its path so that a test can tell which picture shows where.
// The files are palette BMPs (1 bit for one colour, 8 for a strip): small, and
// their colours exact on any display depth.
#include "BmpWriter.h"
#include "Types.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class MediaBuilder {
  public:
    // The n-th colour handed out (n from 1).
    using Palette = std::function<TColor(int n)>;

    explicit MediaBuilder(std::filesystem::path root, Palette palette = ExactOn16Bits)
        : root_(std::move(root)), palette_(std::move(palette)) {}

    const std::filesystem::path& Root() const { return root_; }

    // `path` is relative to the root, with '/' or '\' between folders, and is
    // written in the letter case given. Returns the picture's colour.
    TColor Picture(const std::string& path, int width, int height, TColor colour = clNone) {
        if (colour == clNone) colour = palette_(++handedOut_);
        Write(path, width, height, {colour}, width);
        return colour;
    }
    // A strip of `frames` frames, each `frameWidth` wide; returns their colours.
    std::vector<TColor> Strip(const std::string& path, int frameWidth, int height, int frames) {
        std::vector<TColor> colours;
        for (int i = 0; i < frames; ++i)
            colours.push_back(palette_(++handedOut_));
        Write(path, frameWidth * frames, height, colours, frameWidth);
        return colours;
    }
    void File(const std::string& path, const std::string& bytes) const {
        const auto file = root_ / Relative(path);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // A picture's colour (of one frame of a strip), by its path in any letter
    // case and with either separator.
    TColor Colour(const std::string& path, int frame = 0) const {
        const auto it = pictures_.find(Key(path));
        if (it == pictures_.end() || frame < 0 ||
            frame >= static_cast<int>(it->second.colours.size()))
            throw std::out_of_range("no picture " + path);
        return it->second.colours[frame];
    }
    // Which picture (its path as written, frame) has a colour; ("", -1) if none.
    std::pair<std::string, int> Which(TColor c) const {
        for (const auto& [key, picture] : pictures_)
            for (int i = 0; i < static_cast<int>(picture.colours.size()); ++i)
                if (picture.colours[i] == c) return {picture.spelt, i};
        return {"", -1};
    }

    // Colours a 16-bit display shows unchanged; blue 200 keeps them apart from
    // the screens' own dark blue.
    static TColor ExactOn16Bits(int n) { return RGB(8 * (n % 32), 8 * ((n / 32) % 32), 200); }

  private:
    struct Written {
        std::string spelt;
        std::vector<TColor> colours;
    };

    static std::string Relative(std::string path) {
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }
    static std::string Key(const std::string& path) {
        std::string key = Relative(path);
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return key;
    }

    void Write(const std::string& path, int width, int height, const std::vector<TColor>& colours,
               int frameWidth) {
        pictures_[Key(path)] = {Relative(path), colours};
        File(path, testbmp::PaletteBmp(width, height, colours,
                                       [frameWidth](int x, int) { return x / frameWidth; }));
    }

    std::filesystem::path root_;
    Palette palette_;
    int handedOut_ = 0;
    std::map<std::string, Written> pictures_;
};
