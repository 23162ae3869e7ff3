#pragma once
// How the quiz calls the print library Tisk.dll, loaded at run time from the
// media root. Each export prints a worksheet of one game kind:
//   "Test" (test), "Spoj" (matching), "Spr" (true/false).
// Arguments: the pupil's name as a length-prefixed string of CP1250 characters
// (byte 0 the length, at most 255, then the characters), the topic number 1..18
// and the number of examples 5, 10, 15 or 20.
//
// After a call the quiz may ask "Zprava" what the pupil should be told: the
// library fills `text` with one UTF-8 message (at most size - 1 bytes, always
// terminated) and returns the message box flags (MB_ICONINFORMATION,
// MB_ICONERROR), or 0 with an empty text when there is nothing to say. The
// library shows no window of its own: the quiz owns the screen, shows the box
// after the library is unloaded, and a library without "Zprava" just says nothing.
#include <cstddef>
#include <cstdint>

extern "C" {
using TiskProcedure = void (*)(const unsigned char* name, std::uint8_t topic, std::uint8_t count);
using TiskMessageProcedure = std::uint32_t (*)(char* text, std::uint32_t size);
}

inline constexpr const char* kTiskMessageExport = "Zprava";
