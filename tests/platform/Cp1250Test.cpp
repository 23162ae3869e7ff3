#include "Cp1250.h"

#include <gtest/gtest.h>
#include <iconv.h>

TEST(Cp1250, EveryByteSurvivesTheRoundTrip) {
    for (int b = 0; b < 256; ++b) {
        std::string byte(1, static_cast<char>(b));
        std::string text = cp1250::ToUtf8(byte);
        EXPECT_EQ(cp1250::FromUtf8(text), byte) << "byte " << b;
        EXPECT_EQ(utf8::Length(text), 1u) << "byte " << b;
    }
}

TEST(Cp1250, DecodesLikeTheSystemConverterAndUndefinedBytesAsC1Controls) {
    iconv_t cd = iconv_open("UTF-8", "CP1250");
    if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no CP1250 converter on this system";
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        char out[8];
        char* ip = &in;
        char* op = out;
        std::size_t il = 1, ol = sizeof out;
        std::string mine = cp1250::ToUtf8(std::string(1, in));
        if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            EXPECT_EQ(mine, utf8::Encode(static_cast<char32_t>(b))) << "undefined byte " << b;
        } else {
            EXPECT_EQ(mine, std::string(out, op)) << "byte " << b;
        }
    }
    iconv_close(cd);
}

TEST(Cp1250, CzechTextConvertsBothWays) {
    const std::string utf = "Příliš žluťoučký kůň – „Zeměpis“ €";
    const std::string cp =
        "P\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2 \x96 \x84Zem\xecpis\x93 \x80";
    EXPECT_EQ(cp1250::FromUtf8(utf), cp);
    EXPECT_EQ(cp1250::ToUtf8(cp), utf);
}

TEST(Cp1250, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    struct Case {
        const char* utf8;
        const char* cp1250;
    } cases[] = {
        {"a€b", "a\x80"
                "b"},
        {"日本", "??"},
        {"ñ", "?"}, // Latin-1 letter missing from CP1250
        {"x\xff"
         "y",
         "x?y"},               // invalid byte
        {"\xc3", "?"},         // truncated sequence
        {"\xc0\xaf", "??"},    // overlong form: both bytes are invalid
        {"\xed\xa0\x80", "?"}, // surrogate
        {"😀", "?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp1250::FromUtf8(c.utf8), c.cp1250) << c.utf8;
}

TEST(Cp1250, CanHoldTellsWhichCharactersHaveAByte) {
    struct Case {
        char32_t c;
        bool held;
    } cases[] = {{U'A', true},  {U'\0', true},   {U'ř', true},    {U'Ů', true},
                 {U'€', true},  {0x81, true},    {0x80, false},   {U'ñ', false},
                 {U'Ÿ', false}, {0xFFFD, false}, {0x1F600, false}};
    for (const auto& c : cases)
        EXPECT_EQ(cp1250::CanHold(c.c), c.held) << std::hex << static_cast<std::uint32_t>(c.c);
    EXPECT_TRUE(cp1250::CanHoldAll("Jiří Nováček"));
    EXPECT_FALSE(cp1250::CanHoldAll("José Ñúñez"));
    EXPECT_FALSE(cp1250::CanHoldAll("bad \xff byte"));
}

TEST(Utf8, CharacterRulesCountCharactersNotBytes) {
    EXPECT_EQ(utf8::Length("Žluťoučký"), 9u);
    EXPECT_EQ(utf8::Left("Žluťoučký", 4), "Žluť");
    EXPECT_EQ(utf8::Left("ab", 5), "ab");
    EXPECT_EQ(utf8::DropRight("Jiří.res", 4), "Jiří");
    EXPECT_EQ(utf8::DropRight("ab", 4), "");
    EXPECT_EQ(utf8::PadRight("Šá", 4), "Šá  ");
    EXPECT_EQ(utf8::PadRight("Šárka", 3), "Šárka");
    EXPECT_EQ(utf8::PadLeft("9:05", 5), " 9:05");
    EXPECT_EQ(utf8::Trim(" \t\r\nčau \x01"), "čau");
    EXPECT_EQ(utf8::Trim("   "), "");
    EXPECT_EQ(utf8::Encode(utf8::Decode("a€😀ř")), "a€😀ř");
}
