#pragma once
// The program's three mouse cursors and its two interface sounds.
#include <cstdint>
#include <vector>

class Canvas;

enum class CursorShape { Arrow, Hand, Help };
struct HotSpot {
    int x, y;
};
// Draws the 32×32 cursor on a transparent canvas and returns its hot spot:
// the arrow's tip, or the pointing finger's tip.
HotSpot DrawCursor(Canvas& c, CursorShape shape);

inline constexpr int kSoundRate = 22050;
// A short soft tick for clicks, and a gentle rising blip for the mouse entering.
std::vector<std::int16_t> ClickSound();
std::vector<std::int16_t> EnterSound();
