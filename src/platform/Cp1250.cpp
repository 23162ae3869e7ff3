#include "Cp1250.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

// Upper half of the code page (0x80..0xFF). The five bytes the code page leaves
// undefined map to the C1 control of the same value so that every byte survives
// a round trip.
// clang-format off
constexpr std::array<char16_t, 128> kHigh = {
    // 0x80
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    // 0x90
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    // 0xA0
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    // 0xB0
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    // 0xC0
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    // 0xD0
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    // 0xE0
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    // 0xF0
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};
// clang-format on

const std::unordered_map<char32_t, unsigned char>& ReverseHigh() {
    static const std::unordered_map<char32_t, unsigned char> map = [] {
        std::unordered_map<char32_t, unsigned char> m;
        for (std::size_t i = 0; i < kHigh.size(); ++i)
            m.emplace(kHigh[i], static_cast<unsigned char>(0x80 + i));
        return m;
    }();
    return map;
}

// Byte for the code point, or -1.
int ToByte(char32_t c) {
    if (c < 0x80) return static_cast<int>(c);
    const auto& map = ReverseHigh();
    auto it = map.find(c);
    return it == map.end() ? -1 : it->second;
}

constexpr char32_t kReplacement = 0xFFFD;

} // namespace

namespace cp1250 {

std::string ToUtf8(std::string_view cp1250Bytes) {
    std::string out;
    out.reserve(cp1250Bytes.size() + cp1250Bytes.size() / 4);
    for (char ch : cp1250Bytes) {
        auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out.push_back(ch);
        else
            out += utf8::Encode(static_cast<char32_t>(kHigh[b - 0x80]));
    }
    return out;
}

std::string FromUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : utf8::Decode(text)) {
        int b = ToByte(c);
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

bool CanHold(char32_t codePoint) {
    return ToByte(codePoint) >= 0;
}

bool CanHoldAll(std::string_view text) {
    for (char32_t c : utf8::Decode(text))
        if (!CanHold(c)) return false;
    return true;
}

} // namespace cp1250

namespace utf8 {

// Invalid sequences (stray continuation bytes, truncated or overlong forms,
// surrogates, values past U+10FFFF) decode to U+FFFD, one per offending byte
// that starts the bad sequence.
std::u32string Decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int extra;
        char32_t c;
        char32_t minimum;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            extra = 1, c = b0 & 0x1F, minimum = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            extra = 2, c = b0 & 0x0F, minimum = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            extra = 3, c = b0 & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= n || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
        }
        if (!ok || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(kReplacement);
            // Resume at the first byte that cannot belong to the bad sequence.
            i = ok ? j : std::max(j, i + 1);
            continue;
        }
        out.push_back(c);
        i = j;
    }
    return out;
}

std::string Encode(char32_t c) {
    std::string out;
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

std::string Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text)
        out += Encode(c);
    return out;
}

std::size_t Length(std::string_view text) {
    return Decode(text).size();
}

std::string Left(std::string_view text, std::size_t n) {
    std::u32string chars = Decode(text);
    if (chars.size() > n) chars.resize(n);
    return Encode(chars);
}

std::string DropRight(std::string_view text, std::size_t n) {
    std::u32string chars = Decode(text);
    chars.resize(chars.size() > n ? chars.size() - n : 0);
    return Encode(chars);
}

std::string PadRight(std::string_view text, std::size_t width) {
    std::string out(text);
    std::size_t len = Length(text);
    if (len < width) out.append(width - len, ' ');
    return out;
}

std::string PadLeft(std::string_view text, std::size_t width) {
    std::size_t len = Length(text);
    std::string out;
    if (len < width) out.assign(width - len, ' ');
    out += text;
    return out;
}

std::string Trim(std::string_view text) {
    // Every code point <= 32 is a single ASCII byte, so trimming bytes is exact.
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32)
        --e;
    return std::string(text.substr(b, e - b));
}

} // namespace utf8
