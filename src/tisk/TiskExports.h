#pragma once
// How the quiz calls the print library Tisk.dll, loaded at run time from the
// media root. Each export prints a worksheet of one game kind:
//   "Test" (test), "Spoj" (matching), "Spr" (true/false).
// Arguments: the pupil's name as a length-prefixed string of CP1250 characters
// (byte 0 the length, at most 255, then the characters), the topic number 1..18
// and the number of examples 5, 10, 15 or 20.
#include <cstdint>

extern "C" {
using TiskProcedure = void (*)(const unsigned char* name, std::uint8_t topic, std::uint8_t count);
}
