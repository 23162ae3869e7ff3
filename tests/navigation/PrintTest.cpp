// Printing a worksheet through the print library: what the library receives,
// that it is unloaded after every click, and the message when it is missing.
#include "FileBytes.h"
#include "MessageBoxFlags.h"
#include "ScreenHarness.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

class Printing : public ScreenHarness {
  protected:
    void SetUp() override {
        ScreenHarness::SetUp();
        log_ = media_.Root() + "tisk.log";
        setenv("TARVENA_TISK_LOG", log_.c_str(), 1);
        unsetenv("TARVENA_TISK_THROW");
        unsetenv("TARVENA_TISK_MESSAGE");
    }
    void TearDown() override {
        unsetenv("TARVENA_TISK_LOG");
        unsetenv("TARVENA_TISK_THROW");
        unsetenv("TARVENA_TISK_MESSAGE");
        ScreenHarness::TearDown();
    }
    void InstallLibrary() { media_.Dir().Write("Tisk.dll", ReadText(TARVENA_TEST_TISK)); }
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::istringstream in(ReadText(log_));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Topic, kind and count chosen; the print button is on.
    void ReadyToPrint(int group, int button, int kind, int count) {
        ChooseTopic(group, button);
        robot().Click(robot().FindControl("wndSetup", "imgHra" + std::to_string(kind)));
        robot().Click(robot().FindControl("wndSetup", "img" + std::to_string(count)));
        ASSERT_TRUE(wndSetup->Tisk->Enabled());
    }
    static std::string Hex(const std::string& bytes) {
        std::string out;
        char b[3];
        for (unsigned char c : bytes) {
            std::snprintf(b, sizeof b, "%02x", c);
            out += b;
        }
        return out;
    }
    std::string log_;
};

struct PrintCase {
    const char* what;
    int group, button, kind, count;
    std::string typed;
    std::string expectedCall;
};

TEST_F(Printing, TheLibraryReceivesTheNameTopicAndCountAndIsUnloadedAgain) {
    InstallLibrary();
    const PrintCase cases[] = {
        {"an empty name is a single space", 4, 2, 1, 10, "", "Test 13 10 20"},
        {"Czech letters arrive as CP1250 bytes", 5, 1, 2, 5, "Čížek Šťastný",
         "Spoj 16 5 " + Hex("\xC8\xED\x9E\x65\x6B\x20\x8A\x9D\x61\x73\x74\x6E\xFD")},
        {"blanks are kept as typed", 3, 5, 3, 20, "  Eva ", "Spr 11 20 " + Hex("  Eva ")},
        {"a long name is cut to 255 characters", 1, 2, 1, 15, std::string(300, 'x'),
         "Test 2 15 " + Hex(std::string(255, 'x'))},
        {"the cut counts characters, not bytes", 2, 3, 2, 5,
         [] {
             std::string s;
             for (int i = 0; i < 300; ++i)
                 s += "ř";
             return s;
         }(),
         "Spoj 6 5 " + Hex(std::string(255, '\xF8'))},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(log_.c_str());
        ReadyToPrint(c.group, c.button, c.kind, c.count);
        if (!c.typed.empty()) TypeName(c.typed);
        robot().Click(wndSetup->Tisk);
        EXPECT_EQ(LogLines(), (std::vector<std::string>{"load", c.expectedCall, "unload"}));
        EXPECT_TRUE(robot().Boxes().empty());
        robot().Click(wndSetup->ibZpet);
    }
    // Printing never touches the count a game would use.
    EXPECT_EQ(ExampleCount, 5);
}

TEST_F(Printing, WhatTheLibraryHasToSayIsShownInOneBoxAfterItIsUnloaded) {
    InstallLibrary();
    const std::string said = "Pracovní list byl uložen do souboru „/home/žák/Dokumenty/list.pdf“.";
    setenv("TARVENA_TISK_MESSAGE", said.c_str(), 1);
    ReadyToPrint(1, 1, 3, 5);
    robot().Click(wndSetup->Tisk);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"load", "Spr 1 5 20", "message", "unload"}));
    ASSERT_EQ(robot().Boxes().size(), 1u);
    EXPECT_EQ(robot().Boxes().back().text, said);
    EXPECT_EQ(robot().Boxes().back().caption, "Tarvena Zeměpis");
    EXPECT_EQ(robot().Boxes().back().flags, MB_ICONINFORMATION);
    EXPECT_TRUE(wndSetup->Visible());
}

// The library's exception may carry code of the library itself; the handler
// must be able to read it after the library is gone.
TEST_F(Printing, ACallThatThrowsStillUnloadsTheLibraryAndTheErrorReachesTheHandler) {
    InstallLibrary();
    ReadyToPrint(1, 1, 2, 10);
    struct ThrowCase {
        const char* how;
        const char* message;
    };
    for (const ThrowCase c :
         {ThrowCase{"class", "printer failure"}, {"int", "The print library failed."}}) {
        SCOPED_TRACE(c.how);
        std::remove(log_.c_str());
        exceptions_.clear();
        setenv("TARVENA_TISK_THROW", c.how, 1);
        robot().Click(wndSetup->Tisk);
        EXPECT_EQ(LogLines(), (std::vector<std::string>{"load", "Spoj 1 10 20", "unload"}));
        EXPECT_EQ(exceptions_, std::vector<std::string>{c.message});
    }
    unsetenv("TARVENA_TISK_THROW");

    // The screen goes on: the next click prints again.
    std::remove(log_.c_str());
    robot().Click(wndSetup->Tisk);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"load", "Spoj 1 10 20", "unload"}));
    EXPECT_TRUE(wndSetup->Visible());
}

TEST_F(Printing, AMissingOrBrokenLibraryIsReportedAndTheScreenStaysAsItWas) {
    struct LibraryCase {
        const char* what;
        bool broken;
    };
    for (const LibraryCase c : {LibraryCase{"missing", false}, {"not a library", true}}) {
        SCOPED_TRACE(c.what);
        if (c.broken) media_.Dir().Write("tisk.DLL", "this is not a shared object");
        ReadyToPrint(1, 2, 3, 15);
        const std::size_t shown = robot().Boxes().size();
        robot().Click(wndSetup->Tisk);
        ASSERT_EQ(robot().Boxes().size(), shown + 1);
        const auto& box = robot().Boxes().back();
        EXPECT_EQ(box.text, "Nenalezena tisková knihovna \"Tisk.dll\".");
        EXPECT_EQ(box.caption, "Tarvena Zeměpis");
        EXPECT_EQ(box.flags, MB_ICONERROR);
        EXPECT_TRUE(wndSetup->Visible());
        EXPECT_TRUE(wndSetup->TiskOn);
        EXPECT_EQ(TiskFrame(), 22);
        robot().Click(wndSetup->ibZpet);
    }
}

} // namespace
