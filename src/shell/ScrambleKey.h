#pragma once
#include <cstdint>

// The byte every question file is combined with by exclusive or. The program
// and the content tool that prepares the installation must agree on it.
inline constexpr std::uint8_t kScrambleKey = 0xA7;
