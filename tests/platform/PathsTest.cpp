#include "Paths.h"
#include "FileBytes.h"
#include "TempFolder.h"

#include <cwctype>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
// The same file or folder: on Linux the very names on disk; on Windows, whose
// file system matches names without regard to case itself, any spelling of
// them (the lookup leaves that to the system rather than fight it).
::testing::AssertionResult SamePath(const fs::path& seen, const fs::path& expected) {
#ifdef _WIN32
    auto fold = [](const fs::path& p) {
        std::wstring s = p.lexically_normal().make_preferred().wstring();
        for (wchar_t& c : s)
            c = static_cast<wchar_t>(std::towlower(c));
        return s;
    };
    if (fold(seen) == fold(expected)) return ::testing::AssertionSuccess();
#else
    if (seen == expected.lexically_normal()) return ::testing::AssertionSuccess();
#endif
    return ::testing::AssertionFailure() << seen << " is not " << expected;
}
} // namespace

class PathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.Write("BMP/setup/Pokr1.bmp", "p");
        dir.Write("sound/click.wav", "c");
        dir.Write("Data/1_a.dat", "q");
    }
    // Program text with the temp folder as the prefix, written with '\'.
    std::string Text(const std::string& relative) const { return dir.str() + "\\" + relative; }
    TempFolder dir;
};

TEST_F(PathsTest, ComponentsMatchWithoutRegardToLetterCaseAndEitherSeparator) {
    const fs::path expected = dir.path() / "BMP/setup/Pokr1.bmp";
    for (const char* text :
         {"BMP\\setup\\pokr1.bmp", "bmp\\Setup\\POKR1.BMP", "bmp/setup/pokr1.bmp",
          "Bmp\\SETUP/Pokr1.Bmp", "BMP\\\\setup\\pokr1.bmp"}) {
        auto resolved = paths::Resolve(Text(text));
        ASSERT_TRUE(resolved) << text;
        EXPECT_TRUE(SamePath(*resolved, expected)) << text;
    }
}

TEST_F(PathsTest, AMissingComponentResolvesToNothing) {
    for (const char* text : {"BMP\\setup\\pokr2.bmp", "BMQ\\setup\\pokr1.bmp",
                             "BMP\\setup\\pokr1.bmp\\x", "sound\\enter.wav"}) {
        EXPECT_FALSE(paths::Resolve(Text(text))) << text;
        EXPECT_FALSE(paths::FileExists(Text(text))) << text;
    }
    EXPECT_FALSE(paths::Resolve(""));
    EXPECT_FALSE(paths::DirectoryExists(""));
}

TEST_F(PathsTest, AnExactMatchIsPreferredWhenNamesDifferOnlyInCase) {
#ifdef _WIN32
    GTEST_SKIP() << "a Windows folder cannot hold names that differ only in case";
#endif
    dir.Write("pics/Map.bmp", "upper");
    dir.Write("pics/map.bmp", "lower");
    dir.Write("pics/MAP.bmp", "caps");
    EXPECT_EQ(ReadText(*paths::Resolve(Text("pics\\map.bmp"))), "lower");
    EXPECT_EQ(ReadText(*paths::Resolve(Text("pics\\Map.bmp"))), "upper");
    EXPECT_EQ(ReadText(*paths::Resolve(Text("pics\\MAP.bmp"))), "caps");
    // No exact match: one of them, the same one every time.
    auto first = paths::Resolve(Text("pics\\mAp.BMP"));
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, *paths::Resolve(Text("PICS\\MAp.bmp")));
}

TEST_F(PathsTest, CzechLettersMatchInEitherCase) {
    dir.Write("Zeměpis/Řeky.txt", "r");
    EXPECT_TRUE(paths::FileExists(Text("ZEMĚPIS\\řeky.TXT")));
}

TEST_F(PathsTest, FileAndFolderTestsTellTheKindApart) {
    EXPECT_TRUE(paths::DirectoryExists(Text("bmp\\SETUP\\")));
    EXPECT_TRUE(paths::DirectoryExists(Text("bmp\\SETUP")));
    EXPECT_FALSE(paths::FileExists(Text("bmp\\SETUP")));
    EXPECT_TRUE(paths::FileExists(Text("DATA\\1_A.DAT")));
    EXPECT_FALSE(paths::DirectoryExists(Text("DATA\\1_A.DAT")));
}

TEST_F(PathsTest, APrefixWithoutFinalSeparatorGluesTheNameToTheFolder) {
    // "<dir>\Data" + "1_a.dat" names "Data1_a.dat" beside the folder, not the file inside it.
    std::string hd = Text("Data");
    EXPECT_TRUE(paths::DirectoryExists(hd));
    EXPECT_FALSE(paths::FileExists(hd + "1_a.dat"));
    EXPECT_TRUE(paths::FileExists(hd + "\\1_a.dat"));
}

TEST_F(PathsTest, RelativeTextResolvesAgainstTheCurrentFolder) {
    fs::path old = fs::current_path();
    fs::current_path(dir.path());
    auto resolved = paths::Resolve("bmp\\setup\\POKR1.bmp");
    bool dirExists = paths::DirectoryExists("SOUND\\");
    fs::current_path(old);
    ASSERT_TRUE(resolved);
    EXPECT_TRUE(fs::equivalent(*resolved, dir.path() / "BMP/setup/Pokr1.bmp"));
    EXPECT_TRUE(dirExists);
}

TEST_F(PathsTest, ForWritingResolvesExistingFoldersAndKeepsTheRestAsWritten) {
    EXPECT_TRUE(SamePath(paths::ForWriting(Text("data\\New.res")), dir.path() / "Data/New.res"));
    EXPECT_TRUE(SamePath(paths::ForWriting(Text("DATA\\1_A.DAT")), dir.path() / "Data/1_a.dat"));
    EXPECT_TRUE(
        SamePath(paths::ForWriting(Text("data\\Sub\\x.res")), dir.path() / "Data/Sub/x.res"));
}
