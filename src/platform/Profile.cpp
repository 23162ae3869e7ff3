#include "Profile.h"

#include "Cp1250.h"
#include "Files.h"
#include "TextLines.h"

#include <fstream>
#include <iterator>

namespace {

std::string TrimBlanks(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return std::string(s.substr(b, e - b));
}

// Letter case folding of CP1250 bytes: ASCII and the accented letters, whose
// upper and lower forms differ by 0x20 or (for the few in 0x8A..0x9F) by 0x10.
unsigned char FoldByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8D:
    case 0x8E:
    case 0x8F:
        return c + 0x10;
    case 0xA3:
        return 0xB3;
    case 0xA5:
        return 0xB9;
    case 0xAA:
        return 0xBA;
    case 0xAF:
        return 0xBF;
    case 0xBC:
        return 0xBE;
    default:
        return c;
    }
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldByte(static_cast<unsigned char>(a[i])) !=
            FoldByte(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Unquote(std::string value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

namespace profile {

std::string ReadString(const std::filesystem::path& file, const std::string& section,
                       const std::string& key, const std::string& defaultValue) {
    // A missing or unreadable file reads like an empty one.
    std::string bytes;
    try {
        auto raw = files::ReadAll(file, files::MaxSmallFile);
        bytes.assign(raw.begin(), raw.end());
    } catch (const std::exception&) {
        return defaultValue;
    }

    // Names are compared in the file's own code page.
    const std::string wantedSection = cp1250::FromUtf8(section);
    const std::string wantedKey = cp1250::FromUtf8(key);

    bool inSection = false;
    bool sectionSeen = false;
    for (const std::string& raw : SplitLines(bytes)) {
        std::string line = TrimBlanks(raw);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            if (sectionSeen) break; // only the first section of that name counts
            std::size_t close = line.find(']');
            std::string name = TrimBlanks(std::string_view(line).substr(
                1, close == std::string::npos ? std::string::npos : close - 1));
            inSection = SameName(name, wantedSection);
            sectionSeen = inSection;
            continue;
        }
        if (!inSection) continue;
        std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (!SameName(TrimBlanks(std::string_view(line).substr(0, eq)), wantedKey)) continue;
        return cp1250::ToUtf8(Unquote(TrimBlanks(std::string_view(line).substr(eq + 1))));
    }
    return defaultValue;
}

} // namespace profile
