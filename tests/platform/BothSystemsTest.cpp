// Platform rules that must hold alike on Linux and on Windows: this file is
// built into both test programs.
#include "Exception.h"
#include "FileBytes.h"
#include "Files.h"
#include "LocaleFormat.h"
#include "Paths.h"
#include "Process.h"
#include "SingleInstance.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string Text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The names in a folder, as UTF-8.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(paths::ToUtf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

std::string ThisProgram() {
#ifdef _WIN32
    wchar_t buffer[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return paths::ToUtf8(fs::path(std::wstring(buffer, n)));
#else
    return fs::read_symlink("/proc/self/exe").string();
#endif
}

void SetVariable(const char* name, const std::string& value) {
#ifdef _WIN32
    ::_putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

} // namespace

TEST(BothSystems, CzechNamesAreWrittenFoundInEitherCaseAndListedAsWritten) {
    TempFolder dir;
    const std::string root = paths::ToUtf8(dir.path());
    fs::create_directory(dir.path() / paths::FromUtf8("Zeměpis"));
    files::WriteAtomically(root + "\\ZEMĚPIS\\Řeky a moře.res", Bytes("vltava"));
    EXPECT_EQ(Names(dir.path() / paths::FromUtf8("Zeměpis")),
              std::vector<std::string>{"Řeky a moře.res"});
    EXPECT_EQ(Text(files::ReadAll(root + "/zeměpis/řEKY A MOŘE.RES")), "vltava");
    EXPECT_TRUE(paths::FileExists(root + "\\Zeměpis\\řeky a moře.res"));
    EXPECT_TRUE(paths::DirectoryExists(root + "/ZEMĚPIS/"));
}

TEST(BothSystems, AnAtomicSaveReplacesAnExistingFileAndLeavesNoTemporary) {
    TempFolder dir;
    const std::string file = paths::ToUtf8(dir.path()) + "\\Tabulka.res";
    files::WriteAtomically(file, Bytes("old contents that are longer"));
    files::WriteAtomically(file, Bytes("new"));
    EXPECT_EQ(Text(files::ReadAll(file)), "new");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"Tabulka.res"});

    // A folder in the file's place is refused and stays.
    fs::create_directory(dir.path() / "Slozka.res");
    EXPECT_THROW(files::WriteAtomically(paths::ToUtf8(dir.path() / "Slozka.res"), Bytes("x")),
                 EFCreateError);
    EXPECT_TRUE(fs::is_directory(dir.path() / "Slozka.res"));
    EXPECT_THROW(files::ReadAll(paths::ToUtf8(dir.path() / "Slozka.res")), EFOpenError);
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"Slozka.res", "Tabulka.res"}));
}

TEST(BothSystems, AppendAddsToTheEndAndRefusesAMissingFile) {
    TempFolder dir;
    const std::string file = paths::ToUtf8(dir.path()) + "\\Log.dat";
    files::WriteAtomically(file, Bytes("a"));
    files::Append(file, Bytes("bc"));
    files::Append(file, Bytes("d"));
    EXPECT_EQ(Text(files::ReadAll(file)), "abcd");
    EXPECT_THROW(files::Append(file + "x", Bytes("e")), EFOpenError);
}

TEST(BothSystems, AFileLargerThanItsKindAllowsIsRefused) {
    TempFolder dir;
    const std::string file = paths::ToUtf8(dir.path()) + "\\velky.dat";
    files::WriteAtomically(file, std::vector<std::uint8_t>(1000, 'x'));
    EXPECT_EQ(files::ReadAll(file, 1000).size(), 1000u);
    try {
        files::ReadAll(file, 999);
        FAIL() << "a file over the limit was read";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.SystemError(), EFBIG);
    }
}

// Run by the test below in a second process (through this program itself):
// tries the token named in TARVENA_TOKEN_PROBE and prints what happened.
TEST(BothSystems, DISABLED_TokenProbe) {
    const char* name = std::getenv("TARVENA_TOKEN_PROBE");
    ASSERT_NE(name, nullptr);
    bool exists = false;
    auto token = NamedToken::Create(name, exists);
    std::printf("%s\n", token ? "TAKEN" : (exists ? "REFUSED" : "FAILED"));
}

TEST(BothSystems, ATokenHeldHereIsRefusedToASecondProcessAndFreedAfterwards) {
    const std::string name = "Tarvena Zeměpis test " + std::to_string(std::rand()) + " " +
                             std::to_string(std::time(nullptr));
    SetVariable("TARVENA_TOKEN_PROBE", name);
    auto probe = [] {
        const process::Finished run =
            process::RunCaptured({ThisProgram(), "--gtest_filter=BothSystems.DISABLED_TokenProbe",
                                  "--gtest_also_run_disabled_tests"});
        EXPECT_TRUE(run.ran && run.exited && run.exitCode == 0) << run.output;
        if (run.output.find("TAKEN") != std::string::npos) return std::string("TAKEN");
        if (run.output.find("REFUSED") != std::string::npos) return std::string("REFUSED");
        return run.output;
    };
    bool exists = true;
    auto token = NamedToken::Create(name, exists);
    ASSERT_NE(token, nullptr);
    EXPECT_FALSE(exists);
    EXPECT_EQ(probe(), "REFUSED");
    token.reset();
    EXPECT_EQ(probe(), "TAKEN");
}

TEST(BothSystems, AnUnknownLocaleKeepsTheCzechShortDateAndTime) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 42;
    t.tm_wday = 1;
    EXPECT_EQ(localefmt::ShortDateFor(t, "xx-nonexistent"), "5.1.2026");
    EXPECT_EQ(localefmt::ShortTimeFor(t, "xx-nonexistent"), "9:05");
#ifdef _WIN32
    // The system's own formats for a locale it knows, the seconds left out.
    EXPECT_EQ(localefmt::ShortDateFor(t, "en-US"), "1/5/2026");
    EXPECT_EQ(localefmt::ShortTimeFor(t, "en-US"), "9:05 AM");
    EXPECT_FALSE(localefmt::ShortDate(t).empty());
    EXPECT_EQ(localefmt::ShortTime(t).find("42"), std::string::npos);
#endif
}

#ifdef _WIN32
TEST(WindowsOnly, ArgumentsSurviveTheCommandLine) {
    const std::vector<std::wstring> cases = {L"plain",
                                             L"with space",
                                             L"",
                                             L"quote\"inside",
                                             L"trailing\\",
                                             L"trailing space\\",
                                             L"a\\\\b",
                                             L"a\\\"b",
                                             L"C:\\Program Files\\Tarvena\\",
                                             L"tab\there",
                                             L"Zeměpis \"Česko\"",
                                             L"\\\\server\\share\\"};
    std::wstring line = L"program.exe";
    for (const auto& arg : cases)
        line += L" " + process::QuoteArgument(arg);
    int count = 0;
    wchar_t** argv = ::CommandLineToArgvW(line.c_str(), &count);
    ASSERT_NE(argv, nullptr);
    ASSERT_EQ(count, static_cast<int>(cases.size()) + 1);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(std::wstring(argv[i + 1]), cases[i]) << i;
    ::LocalFree(argv);
}

TEST(WindowsOnly, DriveLettersAndBothSeparatorsResolve) {
    TempFolder dir;
    fs::create_directories(dir.path() / paths::FromUtf8("Data/Mapy"));
    std::ofstream(dir.path() / paths::FromUtf8("Data/Mapy/Česko.bmp")) << "m";
    std::string root = paths::ToUtf8(dir.path());
    ASSERT_GE(root.size(), 3u);
    ASSERT_EQ(root[1], ':');
    for (std::string text : {root + "\\data\\mapy\\ČESKO.BMP", root + "/Data/Mapy/česko.bmp"}) {
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
        auto found = paths::Resolve(text);
        ASSERT_TRUE(found) << text;
        EXPECT_TRUE(fs::equivalent(*found, dir.path() / paths::FromUtf8("Data/Mapy/Česko.bmp")));
    }
    // The drive's root itself, and a folder reached from it.
    EXPECT_TRUE(paths::DirectoryExists(root.substr(0, 3)));
    EXPECT_TRUE(paths::DirectoryExists(root.substr(0, 2) + "\\"));
    EXPECT_FALSE(paths::Resolve(root.substr(0, 2) + "\\no such folder\\x"));
    // A device name is no file.
    EXPECT_THROW(files::ReadAll(fs::path(L"NUL"), 10), EFOpenError);
}
#endif
