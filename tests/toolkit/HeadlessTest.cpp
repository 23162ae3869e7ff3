// The headless backend: its virtual clock, scripted answers and what it records.
#include "MessageBoxFlags.h"
#include "ToolkitTestSupport.h"

using namespace toolkit_test;

namespace {

InputEvent Move(int x, int y) {
    InputEvent e;
    e.x = x;
    e.y = y;
    return e;
}

TEST(HeadlessBackendTest, TheClockJumpsToTheDeadlineOrToTheNextInputInsteadOfWaiting) {
    HeadlessBackend b;
    EXPECT_EQ(b.Ticks(), 0u);
    EXPECT_FALSE(b.NextEvent(250).has_value());
    EXPECT_EQ(b.Ticks(), 250u);

    b.Schedule(400, Move(1, 1));
    b.Schedule(300, Move(2, 2));
    b.Schedule(300, Move(3, 3));
    EXPECT_FALSE(b.NextEvent(280).has_value()) << "the input comes later than the deadline";
    EXPECT_EQ(b.Ticks(), 280u);
    auto e = b.NextEvent(1000);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->x, 2) << "earliest first, in the order queued";
    EXPECT_EQ(b.Ticks(), 300u);
    e = b.NextEvent(300);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->x, 3);
    e = b.NextEvent(std::nullopt);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->x, 1);
    EXPECT_EQ(b.Ticks(), 400u);
    EXPECT_FALSE(b.HasPendingInput());

    // A deadline already passed neither waits nor turns the clock back.
    EXPECT_FALSE(b.NextEvent(100).has_value());
    EXPECT_EQ(b.Ticks(), 400u);
}

TEST(HeadlessBackendTest, WithNothingLeftItQuitsOnlyWhenAskedTo) {
    HeadlessBackend b;
    EXPECT_FALSE(b.NextEvent(std::nullopt).has_value());
    b.QuitWhenIdle = true;
    auto e = b.NextEvent(std::nullopt);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, InputEvent::Type::Quit);
    EXPECT_FALSE(b.NextEvent(50).has_value()) << "a deadline is still waited for";
    EXPECT_EQ(b.Ticks(), 50u);
}

TEST(HeadlessBackendTest, ModesAreRecordedAndCanBeRefused) {
    HeadlessBackend b({1024, 768, 32});
    EXPECT_EQ(b.CurrentMode(), (DisplayMode{1024, 768, 32}));
    EXPECT_TRUE(b.TestMode({640, 480, 16}));
    b.SetMode({640, 480, 16});
    EXPECT_EQ(b.CurrentMode(), (DisplayMode{640, 480, 16}));
    b.RefuseModes = true;
    EXPECT_FALSE(b.TestMode({800, 600, 16}));
    EXPECT_EQ(b.modeChanges, (std::vector<DisplayMode>{{640, 480, 16}}));
}

TEST(HeadlessBackendTest, BoxesAndFoldersAreAnsweredFromTheScript) {
    HeadlessBackend b;
    b.boxAnswers = {IDNO};
    EXPECT_EQ(b.MessageBoxShown("a", "c", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(b.MessageBoxShown("b", "c", MB_YESNO), IDYES);
    EXPECT_EQ(b.MessageBoxShown("c", "c", MB_OK | MB_ICONERROR), IDOK);
    ASSERT_EQ(b.shownBoxes.size(), 3u);
    EXPECT_EQ(b.shownBoxes[0].answer, IDNO);
    EXPECT_EQ(b.shownBoxes[2].flags, MB_OK | MB_ICONERROR);

    b.directoryAnswers = {std::string("/data/Zemepis")};
    EXPECT_EQ(b.SelectDirectory("Vyberte", "/", "/data").folder,
              std::optional<std::string>("/data/Zemepis"));
    EXPECT_EQ(b.SelectDirectory("Vyberte", "/", "/data").folder, std::nullopt) << "cancelled";
    ASSERT_EQ(b.directoryCalls.size(), 2u);
    EXPECT_EQ(b.directoryCalls[0].prompt, "Vyberte");
    EXPECT_EQ(b.directoryCalls[0].folder, "/data");
}

class SoundTest : public ToolkitTest {};

TEST_F(SoundTest, SoundsAreRecordedWithTheirTickAndMissingFilesAreSilent) {
    TempFolder dir;
    WriteBytes(dir / "sound/click.wav", {'R', 'I', 'F', 'F'});
    R().Advance(120);
    // Written the program's way: a backslash and another letter case.
    PlaySoundFile(dir.path().string() + "\\SOUND\\Click.wav");
    PlaySoundFile(dir / "sound/missing.wav");
    R().Advance(30);
    PlaySoundFile(dir / "sound/click.wav");
    ASSERT_EQ(R().Sounds().size(), 2u);
    EXPECT_EQ(R().Sounds()[0].tick, 120u);
    EXPECT_EQ(R().Sounds()[1].tick, 150u);
    EXPECT_EQ(std::filesystem::path(R().Sounds()[0].path),
              std::filesystem::path(dir / "sound/click.wav"));
}

} // namespace
