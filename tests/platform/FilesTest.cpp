#include "Files.h"
#include "ChildProcess.h"
#include "Exception.h"
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "TempFolder.h"

#include <csignal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {
// Nothing but the named files (no temporary left over).
std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(ReadAll, ReadsTheWholeFileThroughCaseInsensitivePath) {
    TempFolder dir;
    std::string content(200000, 'x');
    content[7] = '\0';
    dir.Write("Data/Big.DAT", content);
    auto bytes = files::ReadAll(dir.str() + "\\data\\big.dat");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
    EXPECT_TRUE(files::ReadAll(dir.Write("empty", "").string()).empty());
}

TEST(ReadAll, AMissingFileOrAFolderRaisesCannotOpenFileWithThePath) {
    TempFolder dir;
    dir.Mkdir("folder");
    for (std::string text : {dir.str() + "\\missing.dat", dir.str() + "\\folder"}) {
        try {
            files::ReadAll(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const EFOpenError& e) {
            EXPECT_THAT(e.Message(), HasSubstr("Cannot open file \"" + text + "\""));
        }
    }
}

TEST(FileErrors, MessagesNameTheFileAndTheReason) {
    EXPECT_EQ(EFOpenError("C:\\x.dat", "No such file").Message(),
              "Cannot open file \"C:\\x.dat\". No such file");
    EXPECT_EQ(EFOpenError("a").Message(), "Cannot open file \"a\".");
    EXPECT_EQ(EFCreateError("b", "Denied").Message(), "Cannot create file \"b\". Denied");
    EXPECT_THROW(throw EFOpenError("x"), Exception);
}

TEST(WriteAtomically, ReplacesTheContentsAndLeavesNoTemporary) {
    TempFolder dir;
    auto target = dir.Write("Results/1_a.res", "old contents, longer than the new");
    ::chmod(target.c_str(), 0640);
    files::WriteAtomically(dir.str() + "\\results\\1_A.res", Bytes("new"));
    EXPECT_EQ(ReadText(target), "new");
    EXPECT_EQ(Listing(target.parent_path()), std::vector<std::string>{"1_a.res"});
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    files::WriteAtomically(dir.str() + "\\results\\2_a.res", Bytes(""));
    EXPECT_TRUE(fs::exists(dir.path() / "Results/2_a.res"));
    EXPECT_EQ(fs::file_size(dir.path() / "Results/2_a.res"), 0u);
}

TEST(WriteAtomically, AFolderThatCannotHoldTheFileRaisesCannotCreate) {
    TempFolder dir;
    dir.Write("plainfile", "x");
    for (std::string text :
         {dir.str() + "\\missing\\1_a.res", dir.str() + "\\plainfile\\1_a.res"}) {
        try {
            files::WriteAtomically(text, Bytes("data"));
            ADD_FAILURE() << "no error for " << text;
        } catch (const EFCreateError& e) {
            EXPECT_THAT(e.Message(), HasSubstr("Cannot create file \"" + text + "\""));
        }
    }
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"plainfile"});
}

TEST(WriteAtomically, ATargetThatIsAFolderIsLeftAloneAndTheTemporaryRemoved) {
    TempFolder dir;
    dir.Write("table.res/inside", "keep");
    EXPECT_THROW(files::WriteAtomically(dir.str() + "/table.res", Bytes("data")), Exception);
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"table.res"});
    EXPECT_EQ(ReadText(dir.path() / "table.res/inside"), "keep");
}

TEST(WriteAtomically, AFullDiskKeepsTheOldFileWhole) {
    TempFolder dir;
    auto target = dir.Write("1_a.res", "the old table");
    int code = RunInChild([&] {
        const FileSizeLimit limit(100); // the new contents do not fit
        try {
            files::WriteAtomically(target.string(), std::vector<std::uint8_t>(5000, 'n'));
        } catch (const EInOutError&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadText(target), "the old table");
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"1_a.res"});
}

TEST(Append, AddsToTheEndOfAnExistingFile) {
    TempFolder dir;
    auto log = dir.Write("Vysledky.dat", "line 1\r\n");
    files::Append(dir.str() + "\\VYSLEDKY.DAT", Bytes("line 2\r\n"));
    files::Append(dir.str() + "\\vysledky.dat", Bytes(""));
    EXPECT_EQ(ReadText(log), "line 1\r\nline 2\r\n");
}

TEST(Append, AMissingFileOrFolderRaisesCannotOpenFile) {
    TempFolder dir;
    dir.Mkdir("Vysledky.dat");
    for (std::string text : {dir.str() + "\\none.dat", dir.str() + "\\Vysledky.dat"}) {
        try {
            files::Append(text, Bytes("x"));
            ADD_FAILURE() << "no error for " << text;
        } catch (const EFOpenError& e) {
            EXPECT_THAT(e.Message(), HasSubstr("Cannot open file \"" + text + "\""));
        }
    }
    EXPECT_FALSE(fs::exists(dir.path() / "none.dat"));
}

TEST(Append, AShortWriteIsCutBackToTheOldLength) {
    TempFolder dir;
    auto log = dir.Write("Vysledky.dat", std::string(90, 'o'));
    int code = RunInChild([&] {
        const FileSizeLimit limit(100); // ten bytes fit, the rest does not
        try {
            files::Append(log.string(), std::vector<std::uint8_t>(50, 'n'));
        } catch (const EInOutError&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadText(log), std::string(90, 'o'));
}
