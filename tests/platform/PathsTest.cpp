#include "Paths.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.Write("BMP/setup/Pokr1.bmp", "p");
        dir.Write("sound/click.wav", "c");
        dir.Write("Data/1_a.dat", "q");
    }
    // Program text with the temp folder as the prefix, written with '\'.
    std::string Text(const std::string& relative) const { return dir.str() + "\\" + relative; }
    TempDir dir;
};

TEST_F(PathsTest, ComponentsMatchWithoutRegardToLetterCaseAndEitherSeparator) {
    const fs::path expected = dir.path() / "BMP/setup/Pokr1.bmp";
    for (const char* text :
         {"BMP\\setup\\pokr1.bmp", "bmp\\Setup\\POKR1.BMP", "bmp/setup/pokr1.bmp",
          "Bmp\\SETUP/Pokr1.Bmp", "BMP\\\\setup\\pokr1.bmp"}) {
        auto resolved = paths::Resolve(Text(text));
        ASSERT_TRUE(resolved) << text;
        EXPECT_EQ(*resolved, expected) << text;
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
    EXPECT_EQ(fs::canonical(*resolved), fs::canonical(dir.path() / "BMP/setup/Pokr1.bmp"));
    EXPECT_TRUE(dirExists);
}

TEST_F(PathsTest, ForWritingResolvesExistingFoldersAndKeepsTheRestAsWritten) {
    EXPECT_EQ(paths::ForWriting(Text("data\\New.res")), dir.path() / "Data/New.res");
    EXPECT_EQ(paths::ForWriting(Text("DATA\\1_A.DAT")), dir.path() / "Data/1_a.dat");
    EXPECT_EQ(paths::ForWriting(Text("data\\Sub\\x.res")), dir.path() / "Data/Sub/x.res");
}
