#pragma once
// Reads values from a profile (INI) file with the rules of the system profile
// reader: section and key names match without regard to letter case; the value
// is the text after the first '=', blanks trimmed and one pair of matching
// surrounding quotes removed; the first matching section and key win; CR LF or
// LF line ends; ';' starts a comment line. The file is CP1250; the result is UTF-8.
#include <filesystem>
#include <string>

namespace profile {
std::string ReadString(const std::filesystem::path& file, const std::string& section,
                       const std::string& key, const std::string& defaultValue);
}
