// The help window on its own: its pages, the title page's timer, and what
// closes a page (a character key, any mouse press) and what does not.
#include "ShellTestSupport.h"
#include "UHelp.h"
#include "UMisc.h"

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

constexpr TColor kUnderColour = RGB(255, 0, 0);

class HelpWindow : public ::testing::Test {
  protected:
    HelpWindow() {
        CdPath = installation.media.string() + "/";
        // A screen under the help window, as in the program.
        under = Application->CreateOwnedForm<TForm>();
        under->SetBounds(0, 0, 640, 480);
        under->SetColor(kUnderColour);
        under->Show();
        wndHelp = Application->CreateOwnedForm<TwndHelp>();
        robot.Pump();
    }
    ~HelpWindow() override { wndHelp = nullptr; }

    TColor Centre() { return robot.PixelAt(320, 240); }

    // Made before the toolkit starts: building it runs the toolkit itself.
    const Installation& installation = SharedInstallation();
    HeadlessSession session;
    Robot& robot = session.robot();
    TForm* under;
};

TEST_F(HelpWindow, IsAHiddenStayOnTopScreenThatNeverErasesItsBackground) {
    EXPECT_FALSE(wndHelp->Visible());
    EXPECT_EQ(wndHelp->FormStyle(), TFormStyle::fsStayOnTop);
    EXPECT_FALSE(wndHelp->EraseBackground());
    EXPECT_TRUE(wndHelp->KeyPreview);
    EXPECT_EQ(wndHelp->ClientWidth(), 640);
    EXPECT_EQ(wndHelp->ClientHeight(), 480);
    EXPECT_FALSE(wndHelp->Cas->Enabled());
    EXPECT_EQ(wndHelp->Cas->Interval(), 1000u);
}

TEST_F(HelpWindow, TitlePageHidesItselfAtTheEleventhTimerEvent) {
    wndHelp->ShowPage(0);
    robot.Pump();
    EXPECT_TRUE(wndHelp->Visible());
    EXPECT_EQ(Centre(), kTitleColour);
    robot.Advance(10999);
    EXPECT_TRUE(wndHelp->Visible());
    EXPECT_EQ(wndHelp->Ticks, 10);
    robot.Advance(1);
    EXPECT_FALSE(wndHelp->Visible());
    EXPECT_FALSE(wndHelp->Cas->Enabled());
    EXPECT_EQ(Centre(), kUnderColour) << "what was under it shows again";
}

TEST_F(HelpWindow, TitlePageShownAgainCountsAfresh) {
    wndHelp->ShowPage(0);
    robot.Advance(7000);
    robot.Type(" ");
    ASSERT_FALSE(wndHelp->Visible());
    robot.Advance(500);
    wndHelp->ShowPage(0);
    EXPECT_EQ(wndHelp->Ticks, 0);
    robot.Advance(10999);
    EXPECT_TRUE(wndHelp->Visible());
    robot.Advance(1);
    EXPECT_FALSE(wndHelp->Visible());
}

struct PageCase {
    int page;
    const char* file;
};

class HelpPages : public HelpWindow, public ::testing::WithParamInterface<PageCase> {};

TEST_P(HelpPages, ShowTheirPictureAndStayUntilAClickHoweverLong) {
    const PageCase& k = GetParam();
    EXPECT_EQ(TwndHelp::PagePicture(k.page), k.file);
    wndHelp->ShowPage(k.page);
    robot.Pump();
    EXPECT_TRUE(wndHelp->Visible());
    EXPECT_FALSE(wndHelp->Cas->Enabled());
    EXPECT_EQ(Centre(), HelpPageColour(k.page));
    robot.Advance(10 * 60 * 1000);
    EXPECT_TRUE(wndHelp->Visible());
    robot.Click(600, 20);
    EXPECT_FALSE(wndHelp->Visible());
    EXPECT_EQ(Centre(), kUnderColour);
}

INSTANTIATE_TEST_SUITE_P(
    AllButTheTitle, HelpPages,
    ::testing::Values(PageCase{1, "BMP\\help\\1.bmp"}, PageCase{2, "BMP\\help\\2.bmp"},
                      PageCase{3, "BMP\\help\\3.bmp"}, PageCase{4, "BMP\\help\\4.bmp"},
                      PageCase{-1, "BMP\\help\\autori.bmp"}, PageCase{-2, "BMP\\help\\setup.bmp"},
                      PageCase{-3, "BMP\\help\\testsum.bmp"}),
    [](const auto& info) {
        const int p = info.param.page;
        return p < 0 ? "Minus" + std::to_string(-p) : std::to_string(p);
    });

struct KeyCase {
    const char* name;
    std::string text; // typed characters, or
    Key key;          // a key
    bool closes;
};

class HelpKeys : public HelpWindow, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(HelpKeys, OnlyKeysThatProduceACharacterClosePages) {
    const KeyCase& k = GetParam();
    for (int page : {0, 2}) {
        SCOPED_TRACE("page " + std::to_string(page));
        wndHelp->ShowPage(page);
        robot.Pump();
        if (k.text.empty())
            robot.PressKey(k.key);
        else
            robot.Type(k.text);
        EXPECT_EQ(wndHelp->Visible(), !k.closes);
        wndHelp->HidePage();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HelpKeys,
    ::testing::Values(
        KeyCase{"Space", " ", Key::None, true}, KeyCase{"Letter", "a", Key::None, true},
        KeyCase{"CzechLetter", "ř", Key::None, true}, KeyCase{"Digit", "7", Key::None, true},
        KeyCase{"Escape", "", Key::Escape, true}, KeyCase{"Enter", "", Key::Enter, true},
        KeyCase{"Backspace", "", Key::Backspace, true}, KeyCase{"Left", "", Key::Left, false},
        KeyCase{"Right", "", Key::Right, false}, KeyCase{"Up", "", Key::Up, false},
        KeyCase{"Down", "", Key::Down, false}, KeyCase{"Home", "", Key::Home, false},
        KeyCase{"End", "", Key::End, false}, KeyCase{"Delete", "", Key::Delete, false},
        KeyCase{"F1", "", Key::F1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpWindow, AnyMouseButtonPressedAnywhereClosesAPage) {
    for (TMouseButton b : {TMouseButton::mbLeft, TMouseButton::mbRight, TMouseButton::mbMiddle}) {
        wndHelp->ShowPage(-1);
        robot.Pump();
        robot.Press(5, 470, b);
        EXPECT_FALSE(wndHelp->Visible()) << "the press alone closes it";
        robot.Release(5, 470, b);
    }
}

TEST_F(HelpWindow, DisabledTitlePageIgnoresKeysAndClicksUntilEnabledAgain) {
    wndHelp->ShowPage(0);
    wndHelp->SetEnabled(false);
    robot.Pump();
    robot.Click(320, 240);
    robot.Type(" ");
    robot.PressKey(Key::Escape);
    EXPECT_TRUE(wndHelp->Visible());
    EXPECT_EQ(Centre(), kTitleColour);

    wndHelp->SetEnabled(true);
    wndHelp->SetFocus();
    robot.Type(" ");
    EXPECT_FALSE(wndHelp->Visible());
}

TEST_F(HelpWindow, StaysAboveAScreenShownAfterIt) {
    wndHelp->ShowPage(3);
    auto* later = Application->CreateOwnedForm<TForm>();
    later->SetBounds(0, 0, 640, 480);
    later->SetColor(RGB(0, 0, 0));
    later->Show();
    later->BringToFront();
    robot.Pump();
    EXPECT_EQ(Centre(), HelpPageColour(3));
    robot.Type("x");
    EXPECT_FALSE(wndHelp->Visible()) << "the page keeps the keyboard";
}

TEST_F(HelpWindow, AMissingPagePictureFailsWhenThePageIsAskedFor) {
    TempFolder empty;
    CdPath = empty.prefix();
    try {
        wndHelp->ShowPage(-1);
        FAIL() << "no error for a missing page";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("Cannot open file"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("autori.bmp"), std::string::npos) << e.Message();
    }
    EXPECT_FALSE(wndHelp->Visible());
}

} // namespace
