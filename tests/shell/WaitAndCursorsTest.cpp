// Waiting while the windows stay alive (on the virtual clock) and installing
// the program's three cursors from the media root.
#include "ShellTestSupport.h"
#include "UMisc.h"

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

class Waiting : public ::testing::Test {
  protected:
    Waiting() {
        form = Application->CreateOwnedForm<TForm>();
        form->SetBounds(0, 0, 100, 100);
        form->Show();
        target = form->Make<TImage>("Target");
        target->SetBounds(0, 0, 100, 100);
        target->OnClick = [this](TObject*) { clickTicks.push_back(Application->Ticks()); };
        robot.Pump();
    }
    void ClickLater(std::uint32_t ms) { robot.LaterClick(ms, 50, 50); }

    HeadlessSession session;
    Robot& robot = session.robot();
    TForm* form;
    TImage* target;
    std::vector<std::uint32_t> clickTicks;
};

TEST_F(Waiting, ZeroProcessesNothing) {
    ClickLater(0);
    const std::uint32_t t0 = Application->Ticks();
    WaitPumping(0);
    EXPECT_TRUE(clickTicks.empty());
    EXPECT_EQ(Application->Ticks(), t0);
    robot.Pump();
    EXPECT_EQ(clickTicks.size(), 1u) << "the click was pending, not lost";
}

TEST_F(Waiting, TwentyProcessesWhatComesWithinTwentyMillisecondsAndNoMore) {
    const std::uint32_t t0 = Application->Ticks();
    ClickLater(5);
    ClickLater(15);
    ClickLater(25);
    WaitPumping(20);
    const std::uint32_t waited = Application->Ticks() - t0;
    EXPECT_GE(waited, 20u);
    EXPECT_LT(waited, 25u);
    EXPECT_EQ(clickTicks, (std::vector<std::uint32_t>{t0 + 5, t0 + 15}));
}

TEST_F(Waiting, TimersRunDuringAWait) {
    auto* timer = form->Make<TTimer>("T");
    int fired = 0;
    timer->SetInterval(300);
    timer->OnTimer = [&](TObject*) { ++fired; };
    timer->SetEnabled(true);
    WaitPumping(1000);
    EXPECT_EQ(fired, 3);
}

TEST_F(Waiting, AWaitAcrossTheWrapOfTheTickCounterLastsItsTimeAndEnds) {
    session.backend().Clock().Set(0xFFFFFFF0u);
    ClickLater(8);  // before the wrap
    ClickLater(30); // after it
    WaitPumping(40);
    EXPECT_EQ(Application->Ticks(), 0x18u);
    EXPECT_EQ(clickTicks, (std::vector<std::uint32_t>{0xFFFFFFF8u, 0x0Eu}));
}

// A clock that moves in coarse steps, as a real tick counter does: it may step
// over the end time of a wait, here exactly across the wrap.
class CoarseClockBackend : public HeadlessBackend {
  public:
    CoarseClockBackend() : HeadlessBackend(DisplayMode{640, 480, 32}) {}
    std::optional<InputEvent> NextEvent(std::optional<std::uint32_t> deadline) override {
        (void)deadline;
        if (++calls > 1000) throw std::runtime_error("the wait did not notice its end");
        Clock().Advance(16);
        return std::nullopt;
    }
    int calls = 0;
};

TEST(WaitingOnACoarseClock, AWaitWhoseEndIsSteppedOverAtTheWrapEnds) {
    auto b = std::make_unique<CoarseClockBackend>();
    CoarseClockBackend* backend = b.get();
    InitToolkit(std::move(b));
    backend->Clock().Set(0xFFFFFFF0u);
    EXPECT_NO_THROW(WaitPumping(14)); // ends at 0xFFFFFFFE; the clock goes 0xFFFFFFF0 -> 0x00000000
    EXPECT_LT(backend->calls, 100);
    ShutdownToolkit();
}

// --- cursors ---

enum class CursorFile { Present, Missing, Broken };

struct CursorCase {
    const char* name;
    CursorFile hand, arrow, help;
};

class Cursors : public ::testing::TestWithParam<CursorCase> {};

void Expect(TCursor number, CursorFile file, CursorImage::System system, int hotX, int hotY) {
    SCOPED_TRACE("cursor " + std::to_string(number));
    const CursorHandle c = Screen->Cursors(number);
    switch (file) {
    case CursorFile::Present:
        ASSERT_TRUE(c);
        EXPECT_EQ(c->system, CursorImage::System::None);
        EXPECT_EQ(c->width, 32);
        EXPECT_EQ(c->height, 32);
        EXPECT_EQ(c->hotX, hotX);
        EXPECT_EQ(c->hotY, hotY);
        ASSERT_EQ(c->argb.size(), 32u * 32u);
        EXPECT_EQ(c->argb[0] & 0xFFFFFFu, 0x000000u);  // left half black
        EXPECT_EQ(c->argb[31] & 0xFFFFFFu, 0xFFFFFFu); // right half white
        EXPECT_EQ(c->argb[31] >> 24, 0xFFu) << "opaque";
        break;
    case CursorFile::Missing:
        ASSERT_TRUE(c);
        EXPECT_EQ(c->system, system);
        break;
    case CursorFile::Broken:
        // No cursor of its own: the default arrow shows there, not the system
        // cursor meant for a missing file.
        ASSERT_TRUE(c);
        EXPECT_EQ(c->system, CursorImage::System::Arrow);
        break;
    }
}

TEST_P(Cursors, EachFileIsUsedWhenPresentTheSystemCursorWhenMissingNoneWhenBroken) {
    const CursorCase& k = GetParam();
    HeadlessSession session;
    TempFolder media;
    CdPath = media.prefix();
    const auto put = [&](const char* name, CursorFile f, int hx, int hy) {
        if (f == CursorFile::Present) WriteFile(media.path() / "cur" / name, Cur32(hx, hy));
        if (f == CursorFile::Broken) WriteFile(media.path() / "cur" / name, "not a cursor at all");
    };
    put("hand.cur", k.hand, 11, 2);
    put("arrow.cur", k.arrow, 1, 1);
    put("help.cur", k.help, 3, 30);
    LoadCursors();
    Expect(2, k.hand, CursorImage::System::Hand, 11, 2);
    Expect(1, k.arrow, CursorImage::System::Arrow, 1, 1);
    Expect(3, k.help, CursorImage::System::Help, 3, 30);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Cursors,
    ::testing::Values(
        CursorCase{"AllPresent", CursorFile::Present, CursorFile::Present, CursorFile::Present},
        CursorCase{"AllMissing", CursorFile::Missing, CursorFile::Missing, CursorFile::Missing},
        CursorCase{"HandMissing", CursorFile::Missing, CursorFile::Present, CursorFile::Present},
        CursorCase{"ArrowBroken", CursorFile::Present, CursorFile::Broken, CursorFile::Missing},
        CursorCase{"AllBroken", CursorFile::Broken, CursorFile::Broken, CursorFile::Broken}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CursorFiles, AreFoundWhateverTheLetterCaseOfFolderAndName) {
    HeadlessSession session;
    TempFolder media;
    CdPath = media.prefix();
    WriteFile(media.path() / "CUR" / "Hand.CUR", Cur32(7, 9));
    LoadCursors();
    const CursorHandle hand = Screen->Cursors(2);
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->system, CursorImage::System::None);
    EXPECT_EQ(hand->hotX, 7);
    EXPECT_EQ(hand->hotY, 9);
}

TEST(CursorFiles, ATruncatedCursorFileLeavesItsNumberToTheDefaultArrow) {
    HeadlessSession session;
    TempFolder media;
    CdPath = media.prefix();
    const std::string whole = Cur32(4, 4);
    WriteFile(media.path() / "cur" / "hand.cur", whole.substr(0, 60));
    LoadCursors();
    ASSERT_TRUE(Screen->Cursors(2));
    EXPECT_EQ(Screen->Cursors(2)->system, CursorImage::System::Arrow);
}

} // namespace
