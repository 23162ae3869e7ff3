#pragma once
// Text rendering for every canvas: one free sans font with full Czech coverage,
// found through fontconfig ("Liberation Sans", else "DejaVu Sans"), rendered
// antialiased with SDL2_ttf. No window system is needed (tests use it headless).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fontengine {

struct Extent {
    int width = 0, height = 0;
};

// Coverage of rendered text: width*height values 0..255, top row first.
struct Coverage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
};

// Size of UTF-8 text at a pixel size (the font opened at that many pixels per
// em). The height is the font's line height, also for empty text.
Extent Measure(const std::string& utf8, int pixelSize, bool bold);

// Rendered text, as large as Measure says; recently rendered texts are kept.
std::shared_ptr<const Coverage> Render(const std::string& utf8, int pixelSize, bool bold);

// The font file in use (empty when no font was found: text then draws nothing).
std::string FontFile(bool bold);

} // namespace fontengine
