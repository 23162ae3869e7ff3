#include "Paths.h"

#include "Cp1250.h"

#include <algorithm>
#include <cctype>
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

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

std::vector<std::string> Components(const std::string& text) {
    std::vector<std::string> parts;
    std::string cur;
    for (char ch : text) {
        if (IsSeparator(ch)) {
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
    if (Exists(dir / paths::FromUtf8(name))) return name;
    std::u32string wanted = FoldAll(name);
    std::vector<std::string> matches;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = paths::ToUtf8(it->path().filename());
        if (FoldAll(entry) == wanted) matches.push_back(entry);
    }
    if (matches.empty()) return std::nullopt;
    return *std::min_element(matches.begin(), matches.end());
}

// The root the text starts from, and in `rest` where its components begin: a
// separator means the root ("/"; on Windows the current drive's), Windows also
// has drive letters ("C:\\", "C:") and shares ("\\\\server\\share"); anything else
// starts in the working folder.
fs::path Start(const std::string& text, std::size_t& rest) {
    rest = 0;
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (ec) cwd = ".";
#ifdef _WIN32
    if (text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]))) {
        rest = 2;
        if (text.size() > 2 && IsSeparator(text[2]))
            return paths::FromUtf8(text.substr(0, 2) + "\\");
        return paths::FromUtf8(text.substr(0, 2));
    }
    if (text.size() >= 2 && IsSeparator(text[0]) && IsSeparator(text[1])) {
        // \\server\share: both names belong to the root.
        std::size_t at = 2;
        for (int name = 0; name < 2; ++name) {
            while (at < text.size() && !IsSeparator(text[at]))
                ++at;
            if (name == 0 && at < text.size()) ++at;
        }
        rest = at;
        return paths::FromUtf8(text.substr(0, at) + "\\");
    }
    if (!text.empty() && IsSeparator(text[0])) return cwd.root_path();
#else
    if (!text.empty() && IsSeparator(text[0])) return fs::path("/");
#endif
    return cwd;
}

std::size_t ComponentCount(const std::string& text) {
    std::size_t rest = 0;
    Start(text, rest);
    return Components(text.substr(rest)).size();
}

// Walks the components; `missing` receives the index of the first component that
// does not exist (or the count when all do).
fs::path Walk(const std::string& text, std::size_t& missing) {
    std::size_t rest = 0;
    fs::path p = Start(text, rest);
    std::vector<std::string> parts = Components(text.substr(rest));
    std::size_t i = 0;
    for (; i < parts.size(); ++i) {
        auto entry = FindEntry(p, parts[i]);
        if (!entry) break;
        p /= paths::FromUtf8(*entry);
    }
    missing = i;
    for (; i < parts.size(); ++i)
        p /= paths::FromUtf8(parts[i]);
    return p;
}

} // namespace

namespace paths {

fs::path FromUtf8(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::string ToUtf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::optional<fs::path> Resolve(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t missing = 0;
    fs::path p = Walk(text, missing);
    if (missing != ComponentCount(text)) return std::nullopt;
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
