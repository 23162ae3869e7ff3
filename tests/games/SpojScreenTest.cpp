// The matching game's screen, driven through the headless robot: dragging the
// answer panels, rounds of ten and five, the evaluation and its hints.
#include "GameFixture.h"

#include "UHint.h"
#include "UMisc.h"
#include "USpoj.h"
#include "UTabulka.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using fixture::Media;
using fixture::Screens;

namespace {

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Topic 7: 25 pairs "Otázka i,Odpověď i" between comments and an empty line.
std::vector<std::string> Topic7Pairs() {
    std::vector<std::string> lines = {"# Spojovačky k tématu 7", ""};
    for (int i = 0; i < 25; ++i) {
        lines.push_back("Otázka " + std::to_string(i) + ",Odpověď " + std::to_string(i));
        if (i % 6 == 5) lines.push_back("#Otázka 99,Odpověď 99");
    }
    return lines;
}

TColor Colour(const std::string& path) {
    return Media::Shared().ColourOf(path);
}

class SpojScreen : public ::testing::Test {
  protected:
    Screens s;
    Robot& robot = s.robot();

    void SetUp() override {
        WriteFile(s.HdFile("7_b.dat"), fixture::ScrambledQuestionFile(Topic7Pairs()));
        WriteFile(s.HdFile("7_b.res"), "");
        // Topic 8: three pairs and a comment that looks like a fourth.
        WriteFile(s.HdFile("8_b.dat"),
                  fixture::ScrambledQuestionFile({"A,1", "B,2", "#C,3", "", "A,1", "D,4"}));
        Application->CreateForm(wndSpoj);
        TopicNo = 7;
        GameKind = 2;
    }
    void TearDown() override { wndSpoj = nullptr; }

    // What the setup screen does on its continue button for matching.
    bool Start(int count, int topic = 7) {
        TopicNo = static_cast<std::uint8_t>(topic);
        ExampleCount = static_cast<std::uint8_t>(count);
        RightCount = WrongCount = 0;
        if (!wndSpoj->CanStart()) return false;
        wndSpoj->StartGame();
        wndSpoj->LoadQuestions();
        wndSpoj->Show();
        robot.Pump();
        return true;
    }

    TMujPanel* Panel(int row) { return wndSpoj->Panels[row - 1]; }
    // A point of the game window on the desktop, and what shows there.
    static TPoint OnWindow(int x, int y) { return wndSpoj->ClientToScreen(TPoint{x, y}); }
    TColor At(int x, int y) {
        const TPoint p = OnWindow(x, y);
        return robot.PixelAt(p.X, p.Y);
    }
    std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (int row = 1; row <= wndSpoj->RoundSize; ++row)
            texts.push_back(Panel(row)->Text->Caption());
        return texts;
    }
    void ExpectAllHome() {
        for (TMujPanel* p : wndSpoj->Panels) {
            EXPECT_EQ(p->Left(), p->HomeLeft);
            EXPECT_EQ(p->Top(), p->HomeTop);
        }
        EXPECT_FALSE(wndSpoj->dragging);
    }
    // Presses on the panel of `row` (on its text), moves in steps to `to`, releases there.
    void Drag(int row, TPoint to) {
        const TPoint from = Screens::Middle(Panel(row));
        robot.MoveTo(from.X, from.Y);
        robot.Press(from.X, from.Y);
        for (int step = 1; step <= 4; ++step)
            robot.MoveTo(from.X + (to.X - from.X) * step / 4, from.Y + (to.Y - from.Y) * step / 4);
        robot.Release(to.X, to.Y);
    }
    // Drags panels until every answer stands beside its question.
    void ArrangeAllRight() {
        for (int row = 1; row <= wndSpoj->RoundSize; ++row) {
            for (int slot = 1; slot <= wndSpoj->RoundSize; ++slot) {
                if (slot != row &&
                    Panel(slot)->Text->Caption() == wndSpoj->Round.RightAnswer(row) &&
                    Panel(row)->Text->Caption() != wndSpoj->Round.RightAnswer(row)) {
                    Drag(slot, Screens::Middle(Panel(row)));
                }
            }
        }
    }
};

TEST_F(SpojScreen, AGameStartsWithTheDrawnQuestionsAndTheirAnswersShuffledOnThePanels) {
    ASSERT_TRUE(Start(10));
    EXPECT_EQ(wndSpoj->Caption(), "Spojovačky");
    EXPECT_EQ(Screens::Top(), wndSpoj);
    EXPECT_EQ(At(5, 5), Colour("BMP\\2bck7.bmp"));
    EXPECT_EQ(At(620, 300), Colour("bmp\\2bck_10.bmp"));
    std::multiset<std::string> answers, shown;
    for (int row = 1; row <= 10; ++row) {
        const std::string& q = wndSpoj->lbOt[row - 1]->Caption();
        ASSERT_TRUE(q.starts_with("Otázka ")) << q;
        EXPECT_NE(q, "Otázka 99");
        answers.insert("Odpověď " + q.substr(std::string("Otázka ").size()));
        shown.insert(Panel(row)->Text->Caption());
        EXPECT_EQ(Panel(row)->Text->Cursor(), 2);
        EXPECT_EQ(Panel(row)->Left(), 325);
        EXPECT_EQ(Panel(row)->Top(), 126 + 32 * (row - 1));
    }
    EXPECT_EQ(shown, answers);
    // The answer panels are white and rounded: the corner shows the background.
    const TPoint corner = Panel(1)->ClientToScreen(TPoint{0, 0});
    EXPECT_EQ(robot.PixelAt(corner.X + 12, corner.Y + 10), clWhite);
    EXPECT_EQ(robot.PixelAt(corner.X, corner.Y), Colour("bmp\\2bck_10.bmp"));
    EXPECT_EQ(robot.PixelAt(corner.X + 229, corner.Y + 19), Colour("bmp\\2bck_10.bmp"));
}

TEST_F(SpojScreen, DroppingOnAnotherPanelSwapsExactlyTheTwoAnswersAndBothStandAtHome) {
    ASSERT_TRUE(Start(10));
    std::vector<std::string> before = Shown();
    const TPoint from = Screens::Middle(Panel(2));
    const TPoint to = Screens::Middle(Panel(7));
    robot.MoveTo(from.X, from.Y);
    robot.Press(from.X - 30, from.Y + 3); // grabbed left of the middle, low
    robot.MoveTo(from.X - 10, from.Y + 40);
    // Mid-drag: the grabbed point stays under the pointer and the panel is on top.
    EXPECT_TRUE(wndSpoj->dragging);
    EXPECT_EQ(Panel(2)->Left(), Panel(2)->HomeLeft + 20);
    EXPECT_EQ(Panel(2)->Top(), Panel(2)->HomeTop + 37);
    EXPECT_EQ(wndSpoj->Controls().back(), Panel(2));
    EXPECT_EQ(robot.PixelAt(from.X - 10, from.Y + 40 - 12), clWhite);
    robot.MoveTo(to.X, to.Y);
    robot.Release(to.X, to.Y);

    std::swap(before[1], before[6]);
    EXPECT_EQ(Shown(), before);
    ExpectAllHome();
    EXPECT_EQ(wndSpoj->Round.SlotText(2), before[1]);
    EXPECT_EQ(wndSpoj->Round.SlotText(7), before[6]);
}

TEST_F(SpojScreen, DroppingWhereNoOtherPanelIsChangesNothing) {
    ASSERT_TRUE(Start(15));
    ASSERT_EQ(wndSpoj->RoundSize, 10);
    robot.Click(wndSpoj->ibKont);
    robot.Click(wndSpoj->Pokr); // the round of five
    ASSERT_EQ(wndSpoj->RoundSize, 5);
    const std::vector<std::string> before = Shown();
    const std::vector<std::string> leftovers = {Panel(6)->Text->Caption(),
                                                Panel(9)->Text->Caption()};
    struct Place {
        const char* where;
        TPoint at;
    };
    const TPoint hidden = Panel(9)->ClientToScreen(TPoint{115, 10});
    for (const Place& p :
         {Place{"background", OnWindow(600, 450)},
          Place{"question label", Screens::Middle(wndSpoj->lbOt[2])},
          Place{"outside the window", OnWindow(700, 200)},
          Place{"outside the desktop", {-40, 2000}}, Place{"a hidden row's place", hidden},
          Place{"its own home", Screens::Middle(Panel(4))}}) {
        Drag(4, p.at);
        EXPECT_EQ(Shown(), before) << p.where;
        ExpectAllHome();
    }
    EXPECT_EQ(Panel(6)->Text->Caption(), leftovers[0]);
    EXPECT_EQ(Panel(9)->Text->Caption(), leftovers[1]);
}

TEST_F(SpojScreen, AfterTheEvaluationADragDoesNothing) {
    ASSERT_TRUE(Start(10));
    robot.Click(wndSpoj->ibKont);
    const std::vector<std::string> before = Shown();
    const TPoint from = Screens::Middle(Panel(1));
    robot.Press(from.X, from.Y);
    robot.MoveTo(from.X + 5, from.Y + 64);
    EXPECT_EQ(Panel(1)->Top(), Panel(1)->HomeTop);
    EXPECT_FALSE(wndSpoj->dragging);
    robot.Release(from.X + 5, from.Y + 64);
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(Panel(1)->Text->Cursor(), 1);
}

TEST_F(SpojScreen, AReleaseThatNeverArrivedEndsTheDragAtTheNextMove) {
    ASSERT_TRUE(Start(10));
    const std::vector<std::string> before = Shown();
    // The panel's own handlers, as the toolkit would call them had the window
    // lost the mouse between the press and the release.
    wndSpoj->OvalMouseDown(Panel(3), TMouseButton::mbLeft, ssLeft, 100, 10);
    wndSpoj->OvalMouseMove(Panel(3), ssLeft, 100, 60);
    EXPECT_NE(Panel(3)->Top(), Panel(3)->HomeTop);
    wndSpoj->OvalMouseMove(Panel(3), 0, 100, 80);
    ExpectAllHome();
    EXPECT_EQ(Shown(), before);
}

TEST_F(SpojScreen, AnArrangementOfRightAnswersIsAllRightAndWrongRowsShowTheirAnswer) {
    ASSERT_TRUE(Start(10));
    ArrangeAllRight();
    for (int row = 1; row <= 10; ++row)
        ASSERT_TRUE(wndSpoj->Round.RowIsRight(row)) << row;
    // Spoil rows 3 and 8.
    Drag(3, Screens::Middle(Panel(8)));
    robot.Click(wndSpoj->ibKont);
    EXPECT_EQ(RightCount, 8);
    EXPECT_EQ(WrongCount, 2);
    EXPECT_EQ(wndSpoj->Vyhodn[2]->Cursor(), 2);
    EXPECT_EQ(At(569 + 16, 120 + 32 * 2 + 16), Colour("bmp\\check_ko.bmp"));
    EXPECT_EQ(At(569 + 16, 120 + 16), Colour("bmp\\check_ok.bmp"));

    const TPoint mark = Screens::Middle(wndSpoj->Vyhodn[7]);
    robot.Press(mark.X, mark.Y);
    ASSERT_TRUE(wndHint->Visible());
    EXPECT_EQ(wndHint->Text->Caption(), wndSpoj->Round.RightAnswer(8));
    EXPECT_NE(wndHint->Text->Caption(), Panel(8)->Text->Caption());
    robot.Release(mark.X, mark.Y);
    EXPECT_FALSE(wndHint->Visible());
}

TEST_F(SpojScreen, FifteenExamplesEndWithARoundOfFiveOverItsOwnBackground) {
    ASSERT_TRUE(Start(15));
    std::set<std::string> questions;
    for (int row = 1; row <= 10; ++row)
        questions.insert(wndSpoj->lbOt[row - 1]->Caption());
    robot.Click(wndSpoj->ibKont);
    const int firstRight = RightCount;
    robot.Click(wndSpoj->Pokr);
    ASSERT_EQ(wndSpoj->RoundSize, 5);
    EXPECT_EQ(At(620, 300), Colour("bmp\\2bck_5.bmp"));
    EXPECT_EQ(At(5, 5), Colour("BMP\\2bck7.bmp"));
    for (int row = 1; row <= 10; ++row) {
        const bool shown = row <= 5;
        EXPECT_EQ(wndSpoj->lbOt[row - 1]->Visible(), shown);
        EXPECT_EQ(Panel(row)->Visible(), shown);
        EXPECT_EQ(wndSpoj->Vyhodn[row - 1]->Visible(), shown);
        if (shown) {
            EXPECT_EQ(questions.count(wndSpoj->lbOt[row - 1]->Caption()), 0u);
            EXPECT_EQ(Panel(row)->Text->Cursor(), 2);
        }
    }
    EXPECT_EQ(At(440, 126 + 32 * 7 + 10), Colour("bmp\\2bck_5.bmp"));
    ArrangeAllRight();
    robot.Click(wndSpoj->ibKont);
    EXPECT_EQ(RightCount, firstRight + 5);
    robot.Click(wndSpoj->Pokr);
    EXPECT_EQ(Screens::Top(), wndTabulka);
    EXPECT_EQ(RightCount + WrongCount, 15);
    robot.Click(wndTabulka->ibZpet);
    EXPECT_EQ(fixture::ReadFile(s.HdFile("7_b.res")).size(), 34u);
    // A new game shows all ten rows again.
    ASSERT_TRUE(Start(10));
    for (int row = 1; row <= 10; ++row)
        EXPECT_TRUE(Panel(row)->Visible());
    EXPECT_EQ(At(620, 300), Colour("bmp\\2bck_10.bmp"));
}

TEST_F(SpojScreen, TwentyExamplesShowTwentyDifferentQuestionsAndNewExamplesNeverBringBackUsedOnes) {
    ASSERT_TRUE(Start(20));
    std::set<std::string> first;
    for (int row = 1; row <= 10; ++row)
        first.insert(wndSpoj->lbOt[row - 1]->Caption());
    robot.Click(wndSpoj->ibKont);
    robot.Click(wndSpoj->Pokr);
    for (int again = 0; again < 5; ++again) {
        for (int row = 1; row <= 10; ++row)
            EXPECT_EQ(first.count(wndSpoj->lbOt[row - 1]->Caption()), 0u);
        robot.Click(wndSpoj->ibNove);
    }
}

TEST_F(SpojScreen, TooFewPairsKeepThePupilOnTheSetupScreenWithAMessage) {
    EXPECT_FALSE(Start(5, 8));
    ASSERT_EQ(robot.Boxes().size(), 1u);
    EXPECT_EQ(
        robot.Boxes()[0].text,
        "Pro toto téma jsou připraveny jen 3 dvojice. Spojovačky potřebují nejméně 5 dvojic.");
    EXPECT_FALSE(wndSpoj->Visible());
    EXPECT_EQ(ExampleCount, 5);
    // Topic 7 holds 25 pairs: 20 examples are fine.
    EXPECT_TRUE(Start(20));
    EXPECT_EQ(robot.Boxes().size(), 1u);
}

} // namespace
