#include "Profile.h"
#include "FileBytes.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {
struct Case {
    const char* name;
    std::string file; // contents, CP1250
    const char* section;
    const char* key;
    std::string expected;
};

const Case kCases[] = {
    {"plain", "[ZEM]\r\nCD=D:\\\r\nHD=C:\\Tarvena\\\r\n", "ZEM", "HD", "C:\\Tarvena\\"},
    {"section in other case", "[zem]\r\nCD=x\r\n", "ZEM", "CD", "x"},
    {"key in other case", "[ZEM]\r\ncd=x\r\n", "ZEM", "CD", "x"},
    {"blanks around everything", "  [ ZEM ]  \r\n  CD  =  x y  \r\n", "ZEM", "CD", "x y"},
    {"tabs", "[ZEM]\n\tCD\t=\tx\t\n", "ZEM", "CD", "x"},
    {"double quotes", "[ZEM]\r\nCD=\"D:\\Media\\\"\r\n", "ZEM", "CD", "D:\\Media\\"},
    {"single quotes inside blanks", "[ZEM]\r\nCD=  'x'  \r\n", "ZEM", "CD", "x"},
    {"quotes that do not match stay", "[ZEM]\r\nCD=\"x'\r\n", "ZEM", "CD", "\"x'"},
    {"a lone quote stays", "[ZEM]\r\nCD=\"\r\n", "ZEM", "CD", "\""},
    {"only one pair removed", "[ZEM]\r\nCD=\"\"x\"\"\r\n", "ZEM", "CD", "\"x\""},
    {"value keeps later equals signs", "[ZEM]\r\nCD=a=b\r\n", "ZEM", "CD", "a=b"},
    {"empty value is not the default", "[ZEM]\r\nCD=\r\n", "ZEM", "CD", ""},
    {"first key wins", "[ZEM]\r\nCD=first\r\nCD=second\r\n", "ZEM", "CD", "first"},
    {"first section wins", "[ZEM]\r\nHD=h\r\n[ZEM]\r\nCD=later\r\n", "ZEM", "CD", "<default>"},
    {"other sections ignored", "[ABC]\r\nCD=abc\r\n[ZEM]\r\nCD=zem\r\n[XYZ]\r\nCD=xyz\r\n", "ZEM",
     "CD", "zem"},
    {"key of another section not taken", "[ZEM]\r\nHD=h\r\n[ABC]\r\nCD=abc\r\n", "ZEM", "CD",
     "<default>"},
    {"comment line", "[ZEM]\r\n;CD=commented\r\nCD=real\r\n", "ZEM", "CD", "real"},
    {"indented comment", "[ZEM]\r\n  ; CD=commented\r\n", "ZEM", "CD", "<default>"},
    {"LF only", "[ZEM]\nCD=x\nHD=y\n", "ZEM", "HD", "y"},
    {"no final line end", "[ZEM]\r\nCD=x", "ZEM", "CD", "x"},
    {"CR only", "[ZEM]\rCD=x\r", "ZEM", "CD", "x"},
    {"line without equals ignored", "[ZEM]\r\nCD\r\nCD=x\r\n", "ZEM", "CD", "x"},
    {"missing section", "[ABC]\r\nCD=x\r\n", "ZEM", "CD", "<default>"},
    {"missing key", "[ZEM]\r\nHD=x\r\n", "ZEM", "CD", "<default>"},
    {"key before any section", "CD=x\r\n[ZEM]\r\n", "ZEM", "CD", "<default>"},
    {"empty file", "", "ZEM", "CD", "<default>"},
    {"prefix of a key does not match", "[ZEM]\r\nCDX=x\r\n", "ZEM", "CD", "<default>"},
    {"CP1250 value comes back as UTF-8",
     "[ZEM]\r\nHD=C:\\Zem\xec"
     "pis\\\r\n",
     "ZEM", "HD", "C:\\Zeměpis\\"},
    {"accented names match in other case",
     "[Zem\xec]\r\n\x8a"
     "ED=x\r\n",
     "ZEMĚ", "šed", "x"},
};
} // namespace

TEST(Profile, ReadsValuesByTheSystemReadersRules) {
    TempFolder dir;
    for (const Case& c : kCases) {
        auto file = dir.Write("TARVENA.INI", c.file);
        EXPECT_EQ(profile::ReadString(file, c.section, c.key, "<default>"), c.expected) << c.name;
    }
}

TEST(Profile, AMissingFileGivesTheDefault) {
    TempFolder dir;
    EXPECT_EQ(profile::ReadString(dir.path() / "none.ini", "ZEM", "CD", "dflt"), "dflt");
    EXPECT_EQ(profile::ReadString(dir.path(), "ZEM", "CD", "dflt"), "dflt"); // a folder
}
