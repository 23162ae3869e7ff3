#pragma once
// The three binary formats the installation needs, written by hand: they are
// small and fixed, and the program reads exactly these layouts.
#include <cstdint>
#include <vector>

class Canvas;

// A Windows bitmap: 24 bits per pixel, uncompressed, rows bottom-up, each row
// padded to a multiple of four bytes.
std::vector<std::uint8_t> EncodeBmp(const Canvas& canvas);

// A Windows cursor file with one 32×32 image: 32-bit BGRA colour with its
// alpha, followed by the 1-bit AND mask (set where the pixel is transparent).
std::vector<std::uint8_t> EncodeCur(const Canvas& canvas, int hotX, int hotY);

// A RIFF wave file: PCM, 16-bit, mono.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate);
