// The test screen driven as a pupil drives it: answering, the one-second pause,
// the toolbar during the pause, leaving, and topics that cannot fill a test.
#include "GameFixture.h"

#include "MessageBoxFlags.h"
#include "TextFit.h"
#include "UHelp.h"
#include "UMisc.h"
#include "USetup.h"
#include "UTabulka.h"
#include "UTest.h"
#include "UTestSum.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using fixture::Media;
using fixture::Screens;

namespace {

// Returns clNone for an empty picture, so an unset answer mark compares equal to clNone. Otherwise
// it returns one pixel's colour, which the tests match against Colour() to tell which bitmap is on
// show.
TColor Shown(const TImage* image, int x = 0, int y = 0) {
    if (image->Picture().Empty()) return clNone;
    return image->Picture().Bitmap().Pixel(x, y);
}

// This is the colour the shared fixture media give to the bitmap at this path. Compared with
// Shown(), it identifies a picture without comparing whole images.
TColor Colour(const std::string& path) {
    return Media::Shared().ColourOf(path);
}

// Maps each file name directly inside the folder to its contents, without descending into
// subfolders. Two equal snapshots mean no top-level file was added, removed or changed.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        files[e.path().filename().string()] = fixture::ReadFile(e.path());
    return files;
}

// Each test gets its own Screens, so screen state and the data folder start fresh per test.
class TestScreen : public ::testing::Test {
  protected:
    Screens s;
    Robot& robot = s.robot();
};

TEST_F(TestScreen, StartPaintsTheTopicHeaderAndShowsADrawnQuestionWithItsAnswers) {
    ASSERT_TRUE(s.StartTest(7, 5));
    EXPECT_EQ(Screens::Top(), wndTest);
    EXPECT_EQ(wndTest->Caption(), "Test");
    // The background is composed of two bitmaps, the topic header at the top-left corner and the
    // question panel further in, hence two sample points.
    EXPECT_EQ(Shown(wndTest->Pozadi, 5, 5), Colour("BMP\\1bck7.bmp"));
    EXPECT_EQ(Shown(wndTest->Pozadi, 300, 300), Colour("BMP\\1bck_q.bmp"));
    EXPECT_TRUE(wndTest->Titul->Picture().Empty());

    const TZaznam& q = wndTest->Test.Records[wndTest->Test.Current];
    EXPECT_EQ(wndTest->lbOtazka->Caption(), q.Question);
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(wndTest->lbOdp[slot - 1]->Caption(), q.Answer(slot));
    // In the fixture data the right answer's text begins with that word, so rfind at position 0
    // works as a starts-with check.
    EXPECT_EQ(q.Answer(q.RightSlot).rfind("Správně", 0), 0u);
    EXPECT_EQ(wndTest->Test.Asked(), 1);
    for (TImage* mark : wndTest->Vyhodn)
        EXPECT_TRUE(mark->Picture().Empty());
}

TEST_F(TestScreen, EachAnswerIsRecordedAndNoQuestionIsAskedTwice) {
    ASSERT_TRUE(s.StartTest(7, 20));
    std::set<int> asked;
    for (int pos = 1; pos <= 20; ++pos) {
        const int index = wndTest->Test.Current;
        EXPECT_TRUE(asked.insert(index).second) << "asked twice: " << index;
        // Cycles through the slots: pos 1 answers slot 2, pos 2 slot 3 and pos 3 slot 1, so every
        // slot gets used. Odd positions click the answer label and even ones the mark beside it.
        const int slot = pos % 3 + 1;
        // Answer marks are clickable too.
        robot.Click(pos % 2 ? static_cast<TControl*>(wndTest->lbOdp[slot - 1])
                            : wndTest->Vyhodn[slot - 1]);
        EXPECT_EQ(wndTest->Test.Records[index].ChosenSlot, slot);
        // Order is filled from position 1, so after the pos-th answer it holds the record index of
        // the pos-th question asked.
        EXPECT_EQ(wndTest->Test.Order[pos], index);
    }
    EXPECT_TRUE(wndTest->Test.Finished);
}

TEST_F(TestScreen, ASecondAnswerWithinThePauseIsIgnoredAndTheNextQuestionFollowsAfterASecond) {
    ASSERT_TRUE(s.StartTest(7, 5));
    const int first = wndTest->Test.Current;
    // A click on the third answer is queued for 500 ms later, inside the pause that follows
    // s.Answer(1), and must not count as a second answer.
    const TPoint other = Screens::Middle(wndTest->lbOdp[2]);
    robot.LaterClick(500, other.X, other.Y);
    const std::uint32_t before = s.Backend().Clock().Now();
    const std::size_t soundsBefore = robot.Sounds().size();

    s.Answer(1);

    // The pause is measured on the backend clock: at least 1000 ms, with under 100 ms of slack.
    const std::uint32_t paused = s.Backend().Clock().Now() - before;
    EXPECT_GE(paused, 1000u);
    EXPECT_LT(paused, 1100u);
    EXPECT_EQ(wndTest->Test.Records[first].ChosenSlot, 1);
    EXPECT_EQ(wndTest->Test.Asked(), 2);
    EXPECT_NE(wndTest->Test.Current, first);
    // Only the first answer makes a click sound; the queued click adds none.
    ASSERT_EQ(robot.Sounds().size(), soundsBefore + 1);
    EXPECT_TRUE(robot.Sounds().back().path.ends_with("click.wav"));
    EXPECT_TRUE(wndTest->Test.AnswerEnabled);
}

TEST_F(TestScreen, TheChosenAnswerIsMarkedDuringThePause) {
    ASSERT_TRUE(s.StartTest(7, 5));
    // Clicking the question label runs the probe below. The click queued 500 ms into the pause
    // samples the mark of slot 2 (Vyhodn[1]) while it is still shown.
    TColor during = clNone;
    // A look at the screen half-way through the pause.
    wndTest->lbOtazka->OnClick = [&](TObject*) { during = Shown(wndTest->Vyhodn[1]); };
    const TPoint q = Screens::Middle(wndTest->lbOtazka);
    robot.LaterClick(500, q.X, q.Y);
    s.Answer(2);
    EXPECT_EQ(during, Colour("bmp\\4_yes.bmp"));
    EXPECT_EQ(Shown(wndTest->Vyhodn[1]), clNone); // cleared for the next question
}

TEST_F(TestScreen, TheResultsTableOpensDuringThePauseAndLeadsBackToTheRunningTest) {
    ASSERT_TRUE(s.StartTest(7, 5));
    const TPoint tab = Screens::Middle(wndTest->ibTab);
    // The table button is pressed 300 ms into the pause, and the answer's pause must still
    // complete behind the table.
    robot.LaterClick(300, tab.X, tab.Y);
    s.Answer(1);

    EXPECT_TRUE(wndTabulka->Visible());
    EXPECT_EQ(wndTabulka->ReturnTo, rtTest);
    EXPECT_EQ(Shown(wndTabulka->Pozadi, 5, 5), Colour("BMP\\1bck7.bmp"));
    EXPECT_EQ(wndTest->Test.Asked(), 2); // the answer went on behind the table
    const int current = wndTest->Test.Current;

    robot.Click(wndTabulka->ibZpet);
    EXPECT_FALSE(wndTabulka->Visible());
    EXPECT_EQ(Screens::Top(), wndTest);
    EXPECT_EQ(wndTest->Test.Current, current);
    // Viewing the table from a running test writes no result file.
    EXPECT_EQ(fixture::ReadFile(s.HdFile("7_a.res")), "");
    s.Answer(1);
    EXPECT_EQ(wndTest->Test.Asked(), 3);
}

TEST_F(TestScreen, NewExamplesDuringThePauseStartAFreshTestThatThePausedClickLeavesAlone) {
    ASSERT_TRUE(s.StartTest(7, 5));
    s.Answer(1);
    const TPoint nove = Screens::Middle(wndTest->ibNove);
    // The press lands 400 ms into the pause after the second answer. The fresh test it starts must
    // not receive that paused answer, so Asked falls back to 1 and no record has a chosen slot.
    robot.LaterClick(400, nove.X, nove.Y);
    s.Answer(2);

    EXPECT_EQ(wndTest->Test.Asked(), 1);
    EXPECT_TRUE(wndTest->Test.AnswerEnabled);
    for (const TZaznam& q : wndTest->Test.Records)
        EXPECT_EQ(q.ChosenSlot, 0);
    s.Answer(3);
    EXPECT_EQ(wndTest->Test.Asked(), 2);
}

TEST_F(TestScreen, NewExamplesAfterTheLastAnswerDoNothing) {
    ASSERT_TRUE(s.StartTest(7, 5));
    s.AnswerAll(5, [](int) { return true; });
    ASSERT_TRUE(wndTest->Test.Finished);
    EXPECT_FALSE(wndTest->ibNove->Active());
    EXPECT_EQ(wndTest->ibNove->Cursor(), 1);
    const auto order = wndTest->Test.Order;

    // The handler is called directly because the inactive button carries no clickable state. The
    // order and the finished flag must stay, with the summary still on top.
    wndTest->ibNoveMouseDown(wndTest->ibNove, TMouseButton::mbLeft, 0, 1, 1);
    EXPECT_EQ(wndTest->Test.Order, order);
    EXPECT_TRUE(wndTest->Test.Finished);
    EXPECT_EQ(Screens::Top(), wndTestSum);
}

TEST_F(TestScreen, LongAnswersAreShownInASmallerFontDownToTheLowerBound) {
    ASSERT_TRUE(s.StartTest(8, 5));
    std::set<int> heights;
    for (int pos = 1; pos <= 5; ++pos) {
        for (TLabel* label : wndTest->lbOdp) {
            // Font heights here are negative, so the negation is the size in pixels.
            const int height = -label->Font().Height();
            heights.insert(height);
            ASSERT_LE(height, 16);
            ASSERT_GE(height, TwndTest::kMinAnswerHeight);
            const int width = TextWidthIn(label->Font(), label->Caption());
            // Above the minimum size a caption must fit the 500-pixel width; at the minimum it may
            // overflow.
            if (height > TwndTest::kMinAnswerHeight) {
                EXPECT_LE(width, 500) << label->Caption();
            }
            // Below 16 the chosen size must be the largest that fits, so height + 1 must exceed
            // 500 pixels.
            if (height < 16) {
                // One size larger would not have fitted.
                TFont larger;
                larger.Assign(label->Font());
                larger.SetHeight(-(height + 1));
                EXPECT_GT(TextWidthIn(larger, label->Caption()), 500);
            }
        }
        s.Answer(1);
    }
    // The file holds short answers, one that fits when smaller, one that never fits.
    EXPECT_TRUE(heights.count(16));
    EXPECT_TRUE(heights.count(TwndTest::kMinAnswerHeight));
    EXPECT_GE(heights.size(), 3u);
}

TEST_F(TestScreen, BackInTheMiddleOfATestShowsSetupAndWritesNothing) {
    // Taken before the test starts, so leaving after two answers must leave the data folder
    // exactly as it was.
    const auto before = Snapshot(s.Hd());
    ASSERT_TRUE(s.StartTest(7, 10));
    s.Answer(1);
    s.Answer(2);
    robot.Click(wndTest->ibZpet);
    EXPECT_FALSE(wndTest->Visible());
    EXPECT_EQ(Screens::Top(), wndSetup);
    EXPECT_EQ(Snapshot(s.Hd()), before);
}

TEST_F(TestScreen, LeavingDuringThePauseOfTheLastAnswerDoesNotPopTheSummaryUpOverSetup) {
    ASSERT_TRUE(s.StartTest(7, 5));
    // Four answers are given, then back is pressed 300 ms into the pause of the fifth, when the
    // summary would otherwise follow.
    s.AnswerAll(4, [](int) { return true; });
    const TPoint back = Screens::Middle(wndTest->ibZpet);
    robot.LaterClick(300, back.X, back.Y);
    s.Answer(1);
    EXPECT_EQ(Screens::Top(), wndSetup);
    EXPECT_FALSE(wndTestSum->Visible());
    // A new test starts cleanly afterwards.
    ASSERT_TRUE(s.StartTest(7, 5));
    EXPECT_EQ(wndTest->Test.Asked(), 1);
    EXPECT_EQ(Screens::Top(), wndTest);
}

TEST_F(TestScreen, TheTitleOpensTheHelpPageOfTheTest) {
    ASSERT_TRUE(s.StartTest(7, 5));
    robot.Click(wndTest->Titul);
    EXPECT_TRUE(wndHelp->Visible());
    EXPECT_EQ(Shown(wndHelp->Pozadi, 10, 10), Colour("BMP\\help\\1.bmp"));
}

// One case of a test the topic cannot fill: the topic, the number of questions requested and the
// exact message box text expected.
struct TooFew {
    int topic;
    int count;
    const char* message;
};

class TopicTooSmall : public ::testing::TestWithParam<TooFew> {
  protected:
    Screens s;
};

TEST_P(TopicTooSmall, TheSetupScreenStaysWithAMessage) {
    const TooFew& c = GetParam();
    // StartTest returns false when the test did not start. The last message box must then carry
    // the text, the caption and the information icon.
    EXPECT_FALSE(s.StartTest(c.topic, c.count));
    ASSERT_FALSE(s.robot().Boxes().empty());
    const auto& box = s.robot().Boxes().back();
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.caption, "Tarvena Zeměpis");
    EXPECT_TRUE(box.flags & MB_ICONINFORMATION);
    EXPECT_FALSE(wndTest->Visible());
    EXPECT_EQ(Screens::Top(), wndSetup);
}

// Topic 9 is refused for 10 and for 20 questions, and topic 10 even for 5, each with its own
// message.
INSTANTIATE_TEST_SUITE_P(
    Topics, TopicTooSmall,
    ::testing::Values(
        TooFew{9, 10, "Pro toto téma je připraveno jen 7 otázek. Zvol nejvýše 5 příkladů."},
        TooFew{9, 20, "Pro toto téma je připraveno jen 7 otázek. Zvol nejvýše 5 příkladů."},
        TooFew{10, 5, "Pro toto téma zatím nejsou připraveny žádné otázky."}));

// Topic 9 does accept 5 questions and plays through to the summary without any message box.
TEST(TestScreenQuestions, AFileJustLargeEnoughPlaysInFull) {
    Screens s;
    ASSERT_TRUE(s.StartTest(9, 5));
    s.AnswerAll(5, [](int) { return true; });
    EXPECT_EQ(Screens::Top(), wndTestSum);
    EXPECT_TRUE(s.robot().Boxes().empty());
}

} // namespace
