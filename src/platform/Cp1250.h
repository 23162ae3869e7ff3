#pragma once
// Windows code page 1250 <-> UTF-8. Every data file of the program is CP1250;
// every string in memory is UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace cp1250 {

// Decodes CP1250 bytes to UTF-8. The five bytes the code page leaves undefined
// (0x81, 0x83, 0x88, 0x90, 0x98) decode to the C1 control of the same value.
std::string ToUtf8(std::string_view cp1250Bytes);

// Encodes UTF-8 to CP1250 bytes; characters CP1250 cannot hold become '?'.
// Invalid UTF-8 sequences also become '?'.
std::string FromUtf8(std::string_view utf8);

// True when the code point has a CP1250 byte.
bool CanHold(char32_t codePoint);

// True when every character of the UTF-8 text has a CP1250 byte.
bool CanHoldAll(std::string_view utf8);

} // namespace cp1250

// Character-level helpers for UTF-8 text: rules such as "cut a name to 30"
// count characters, not bytes.
namespace utf8 {
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);
std::string Encode(char32_t c);
std::size_t Length(std::string_view text);
// The first n characters.
std::string Left(std::string_view text, std::size_t n);
// Drops the last n characters (fewer when the text is shorter).
std::string DropRight(std::string_view text, std::size_t n);
// Pads with spaces to `width` characters (a longer text stays whole).
std::string PadRight(std::string_view text, std::size_t width);
std::string PadLeft(std::string_view text, std::size_t width);
// Removes leading and trailing blanks and control characters (code points <= 32).
std::string Trim(std::string_view text);
} // namespace utf8
