#include "Paths.h"

#include "Cp1250.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Simple case folding for the letters file names of this program use: ASCII,
// Latin-1 and Latin Extended-A (all Czech and Slovak letters).
char32_t Fold(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        // Pairs start on an even code point, except in 0x139..0x148 and 0x179..0x17E.
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        bool isUpper = oddUpper ? (c % 2 == 1) : (c % 2 == 0);
        return isUpper ? c + 1 : c;
    }
    return c;
}

std::u32string FoldAll(const std::string& name) {
    std::u32string s = utf8::Decode(name);
    for (char32_t& c : s)
        c = Fold(c);
    return s;
}

std::vector<std::string> Components(const std::string& text) {
    std::vector<std::string> parts;
    std::string cur;
    for (char ch : text) {
        if (ch == '\\' || ch == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(ch);
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// The entry of `dir` named `name`: the exact name when it exists, otherwise the
// first entry (in sorted order, so the choice is stable) that differs only in
// letter case.
std::optional<std::string> FindEntry(const fs::path& dir, const std::string& name) {
    if (name == "." || name == "..") return name;
    if (Exists(dir / name)) return name;
    std::u32string wanted = FoldAll(name);
    std::vector<std::string> matches;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (FoldAll(entry) == wanted) matches.push_back(entry);
    }
    if (matches.empty()) return std::nullopt;
    return *std::min_element(matches.begin(), matches.end());
}

fs::path Start(const std::string& text) {
    if (!text.empty() && (text[0] == '/' || text[0] == '\\')) return fs::path("/");
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? fs::path(".") : cwd;
}

// Walks the components; `missing` receives the index of the first component that
// does not exist (or the count when all do).
fs::path Walk(const std::string& text, std::size_t& missing) {
    std::vector<std::string> parts = Components(text);
    fs::path p = Start(text);
    std::size_t i = 0;
    for (; i < parts.size(); ++i) {
        auto entry = FindEntry(p, parts[i]);
        if (!entry) break;
        p /= *entry;
    }
    missing = i;
    for (; i < parts.size(); ++i)
        p /= parts[i];
    return p;
}

} // namespace

namespace paths {

std::optional<fs::path> Resolve(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t missing = 0;
    fs::path p = Walk(text, missing);
    if (missing != Components(text).size()) return std::nullopt;
    if (!Exists(p)) return std::nullopt;
    return p.lexically_normal();
}

fs::path ForWriting(const std::string& text) {
    std::size_t missing = 0;
    return Walk(text, missing).lexically_normal();
}

bool FileExists(const std::string& text) {
    auto p = Resolve(text);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

bool DirectoryExists(const std::string& text) {
    auto p = Resolve(text);
    std::error_code ec;
    return p && fs::is_directory(*p, ec);
}

} // namespace paths
