#include "backend/sdl/FolderChooser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A folder with a stand-in `zenity` that records its arguments (one per line)
// and answers with a prepared output and exit status.
class FolderChooserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tarvena-chooser-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "bin");
    }
    void TearDown() override { fs::remove_all(dir_); }

    void InstallFakeZenity(const std::string& output, int exitCode) {
        std::ofstream(dir_ / "answer", std::ios::binary) << output;
        const fs::path script = dir_ / "bin" / "zenity";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                              << (dir_ / "args").string() << "'\n"
                              << "cat '" << (dir_ / "answer").string() << "'\n"
                              << "exit " << exitCode << "\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    std::string SearchPath() const { return (dir_ / "bin").string(); }
    std::string RecordedArguments() const { return ReadFile(dir_ / "args"); }

    fs::path dir_;
};

TEST_F(FolderChooserTest, TheChosenFolderComesBackWithoutItsFinalSeparator) {
    const std::pair<std::string, std::string> table[] = {
        {"/home/zak/Zeměpis\n", "/home/zak/Zeměpis"},
        {"/home/zak/Zeměpis/\n", "/home/zak/Zeměpis"},
        {"/media/usb//\n", "/media/usb"},
        {"/\n", "/"}, // the root keeps its separator
        {"/mnt/s mezerou\n", "/mnt/s mezerou"},
    };
    for (const auto& [output, folder] : table) {
        InstallFakeZenity(output, 0);
        const auto o = folderchooser::Choose("Vyberte složku:", "", "", SearchPath());
        EXPECT_TRUE(o.chooserFound);
        ASSERT_TRUE(o.folder) << output;
        EXPECT_EQ(*o.folder, folder);
    }
}

TEST_F(FolderChooserTest, CancellingOrAFailingChooserChoosesNothing) {
    for (int code : {1, 5, 255}) {
        InstallFakeZenity("/tmp\n", code);
        const auto o = folderchooser::Choose("Vyberte složku:", "", "", SearchPath());
        EXPECT_TRUE(o.chooserFound);
        EXPECT_FALSE(o.folder) << "exit " << code;
    }
    InstallFakeZenity("", 0);
    EXPECT_FALSE(folderchooser::Choose("x", "", "", SearchPath()).folder);
}

TEST_F(FolderChooserTest, WithoutZenityNoChooserIsFound) {
    const auto o = folderchooser::Choose("x", "", "", (dir_ / "bin").string() + "::");
    EXPECT_FALSE(o.chooserFound);
    EXPECT_FALSE(o.folder);
    // A file of that name that cannot be run does not count either.
    std::ofstream(dir_ / "bin" / "zenity") << "#!/bin/sh\necho /\n";
    fs::permissions(dir_ / "bin" / "zenity", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(folderchooser::Choose("x", "", "", SearchPath()).chooserFound);
}

TEST_F(FolderChooserTest, ThePromptAndFolderReachTheChooserLiterallyWithoutAShell) {
    InstallFakeZenity("/tmp\n", 0);
    const fs::path marker = dir_ / "hacked";
    const std::string prompt = "Nebyl nalezen soubor 'geotarv.exe'; $(touch " + marker.string() +
                               ") `touch " + marker.string() + "` \"*\" & |";
    fs::create_directories(dir_ / "Cíl $HOME");
    folderchooser::Choose(prompt, "", (dir_ / "Cíl $HOME").string(), SearchPath());
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(RecordedArguments(), "--file-selection\n--directory\n--title=" + prompt +
                                       "\n--filename=" + (dir_ / "Cíl $HOME").string() + "/\n");
}

TEST_F(FolderChooserTest, TheChooserStartsAtTheFolderOrElseTheRootWhereTheyExist) {
    fs::create_directories(dir_ / "Instalace");
    fs::create_directories(dir_ / "Koren");
    const std::string inst = (dir_ / "Instalace").string(), root = (dir_ / "Koren").string();
    using V = std::vector<std::string>;
    const V base{"--file-selection", "--directory", "--title=P"};
    auto with = [&](const std::string& start) {
        V v = base;
        v.push_back("--filename=" + start + "/");
        return v;
    };
    EXPECT_EQ(folderchooser::ZenityArguments("P", "", inst), with(inst));
    EXPECT_EQ(folderchooser::ZenityArguments("P", root, inst), with(inst));
    EXPECT_EQ(folderchooser::ZenityArguments("P", root, inst + "/chybi"), with(root));
    EXPECT_EQ(folderchooser::ZenityArguments("P", "", ""), base);
    EXPECT_EQ(folderchooser::ZenityArguments("P", "", "/"), with("")); // "--filename=/"
    // The program writes folders with '\' and in any letter case.
    EXPECT_EQ(folderchooser::ZenityArguments("P", "", (dir_ / "INSTALACE").string() + "\\"),
              with(inst));
}

} // namespace
