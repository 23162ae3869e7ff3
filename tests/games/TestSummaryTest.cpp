// A whole test from the first question to the results table, and the summary
// screens: changing answers, the evaluation, reviewing wrong answers, the
// table and leaving.
#include "GameFixture.h"

#include "Cp1250.h"
#include "TextFit.h"
#include "UHelp.h"
#include "UMisc.h"
#include "USetup.h"
#include "UTabulka.h"
#include "UTest.h"
#include "UTestSum.h"
#include "UTestSum2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

using fixture::Media;
using fixture::Screens;

namespace {

// An empty picture yields clNone, so cleared icons compare equal to it.
TColor Shown(const TImage* image, int x = 0, int y = 0) {
    if (image->Picture().Empty()) return clNone;
    return image->Picture().Bitmap().Pixel(x, y);
}

// Gives the fixture colour of a media path, used to recognise which bitmap a control shows.
TColor Colour(const std::string& path) {
    return Media::Shared().ColourOf(path);
}

// Maps top-level file names to their contents, for before-and-after comparisons.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        files[e.path().filename().string()] = fixture::ReadFile(e.path());
    return files;
}

// The grade of Znamky.dat in the fixture.
int GradeOf(int right, int wrong) {
    // Rounds the right share to a whole percent, then maps it to bands: 90 and above gives 1,
    // 75–89 gives 2, 50–74 gives 3, 30–49 gives 4, and lower gives 5. For example, 3 right and 2
    // wrong is 60 percent, grade 3. 8 right and 7 wrong is 53.33, which rounds to 53 and is also
    // grade 3.
    const int p = static_cast<int>(std::nearbyint(100.0 * right / (right + wrong)));
    if (p >= 90) return 1;
    if (p >= 75) return 2;
    if (p >= 50) return 3;
    if (p >= 30) return 4;
    return 5;
}

// The answer pattern used by most tests: odd positions answered right, even ones wrong.
bool OddRight(int pos) {
    return pos % 2 == 1;
}

// ---------------------------------------------------------------------------

class WholeTest : public ::testing::TestWithParam<int> {
  protected:
    // A fresh fixture per count, so each run starts with empty result files.
    Screens s;
    Robot& robot = s.robot();
};

TEST_P(WholeTest, FromTheFirstQuestionToTheResultsTableAndBackToSetup) {
    const int count = GetParam();
    // Tests of more than ten questions use the second summary screen, and the other one must stay
    // hidden.
    TTestSummary* summary = count > 10 ? static_cast<TTestSummary*>(wndTestSum2) : wndTestSum;
    TTestSummary* unused = count > 10 ? static_cast<TTestSummary*>(wndTestSum) : wndTestSum2;

    ASSERT_TRUE(s.StartTest(7, count));
    s.AnswerAll(count, OddRight);

    // The summary in use lists the questions in asking order over the test screen.
    EXPECT_EQ(Screens::Top(), summary);
    EXPECT_FALSE(unused->Visible());
    EXPECT_TRUE(wndTest->Visible());
    EXPECT_EQ(summary->Caption(), "Test Summary");
    EXPECT_EQ(Shown(summary->Pozadi, 300, 300),
              Colour("BMP\\sum_" + std::to_string(count) + ".bmp"));
    EXPECT_EQ(Shown(summary->Pozadi, 5, 5), Colour("BMP\\1bck7.bmp"));
    // Places are numbered from 1 up to the screen's capacity. Each label and icon carries its
    // position in Tag, and only the first count are visible.
    for (int p = 1; p <= summary->PlaceCount(); ++p) {
        TLabel* label = summary->Places[p].Label;
        EXPECT_EQ(label->Tag, p);
        EXPECT_EQ(summary->Places[p].Icon->Tag, p);
        EXPECT_EQ(label->Visible(), p <= count) << p;
        if (p <= count) {
            EXPECT_EQ(label->Caption(), wndTest->Test.RecordAt(p).Question);
            EXPECT_EQ(label->Cursor(), 2);
            EXPECT_TRUE(summary->Places[p].Icon->Picture().Empty());
        }
    }
    EXPECT_TRUE(summary->ibKont->Active());
    EXPECT_EQ(summary->ibKont->Cursor(), 2);
    EXPECT_FALSE(summary->Pokr->Enabled());
    EXPECT_TRUE(summary->Pokr->Picture().Empty());

    // The evaluation.
    robot.Click(summary->ibKont);
    // With odd positions right, count 5 gives 3 right and 2 wrong, and count 15 gives 8 right and
    // 7 wrong.
    const int right = (count + 1) / 2;
    const int wrong = count / 2;
    // The evaluation publishes its counts in these globals.
    EXPECT_EQ(RightCount, right);
    EXPECT_EQ(WrongCount, wrong);
    for (int p = 1; p <= count; ++p) {
        TExtImage* icon = summary->Places[p].Icon;
        EXPECT_EQ(Shown(icon), Colour(OddRight(p) ? "bmp\\check_ok.bmp" : "bmp\\check_ko.bmp"))
            << p;
        EXPECT_EQ(icon->Cursor(), OddRight(p) ? 1 : 2);
        EXPECT_EQ(icon->ShowHint(), !OddRight(p));
        EXPECT_EQ(summary->Places[p].Label->Cursor(), 1);
    }
    EXPECT_TRUE(wndTest->Test.Reviewing);
    EXPECT_FALSE(summary->ibKont->Active());
    EXPECT_TRUE(summary->Pokr->Enabled());
    EXPECT_EQ(Shown(summary->Pokr), Media::Shared().PokrFrameColour(22));

    // Recording: the table with the new entry, the log four lines longer.
    robot.Click(summary->Pokr);
    // The table opens with the new entry in its first row and returns to setup. The table file
    // itself stays empty until the table is left.
    EXPECT_TRUE(wndTabulka->Visible());
    EXPECT_FALSE(summary->Visible());
    EXPECT_EQ(wndTabulka->ReturnTo, rtSetup);
    EXPECT_EQ(wndTabulka->Rows[0].Jmeno->Caption(), "Eva");
    EXPECT_EQ(wndTabulka->Rows[0].OK->Caption(), std::to_string(right));
    EXPECT_EQ(wndTabulka->Rows[0].KO->Caption(), std::to_string(wrong));
    EXPECT_EQ(Shown(wndTabulka->Pozadi, 5, 5), Colour("BMP\\1bck7.bmp"));
    // A recorded test adds four lines to the log, one of them naming the topic and game in cp1250.
    const std::string log = fixture::ReadFile(s.HdFile("Vysledky.dat"));
    EXPECT_EQ(fixture::CountLines(log), 4);
    EXPECT_NE(log.find(cp1250::FromUtf8("Hra: Asie - Test")), std::string::npos);
    EXPECT_EQ(fixture::ReadFile(s.HdFile("7_a.res")), ""); // written on leaving

    robot.Click(wndTabulka->ibZpet);
    EXPECT_FALSE(wndTabulka->Visible());
    EXPECT_EQ(Screens::Top(), wndSetup);
    // Leaving the table writes the record with the grade that GradeOf derives from the counts.
    EXPECT_EQ(fixture::ReadFile(s.HdFile("7_a.res")),
              fixture::ResultRecord("Eva", right, wrong, GradeOf(right, wrong)));
    // The counts keep their values after leaving.
    EXPECT_EQ(RightCount, right);
    EXPECT_EQ(WrongCount, wrong);
}

INSTANTIATE_TEST_SUITE_P(Counts, WholeTest, ::testing::Values(5, 10, 15, 20));

// ---------------------------------------------------------------------------

class Summary : public ::testing::Test {
  protected:
    Screens s;
    Robot& robot = s.robot();
};

TEST_F(Summary, ChangingAnAnswerBeforeTheEvaluationChangesTheEvaluation) {
    ASSERT_TRUE(s.StartTest(7, 5));
    s.AnswerAll(5, [](int) { return true; });
    const std::string listed = wndTestSum->Places[3].Label->Caption();
    const TZaznam& q3 = wndTest->Test.RecordAt(3);

    // Before the evaluation, clicking a listed question reopens it on the test screen with its
    // current answer marked.
    robot.Click(wndTestSum->Places[3].Label);
    EXPECT_EQ(Screens::Top(), wndTest);
    EXPECT_EQ(wndTest->lbOtazka->Caption(), q3.Question);
    EXPECT_EQ(Shown(wndTest->Vyhodn[q3.RightSlot - 1]), Colour("bmp\\4_yes.bmp"));
    EXPECT_EQ(wndTest->Test.Current, wndTest->Test.IndexAt(3));

    // RightSlot % 3 + 1 is never the right slot: 1 gives 2, 2 gives 3 and 3 gives 1.
    const int wrongSlot = q3.RightSlot % 3 + 1;
    s.Answer(wrongSlot);
    EXPECT_EQ(Screens::Top(), wndTestSum);
    EXPECT_EQ(q3.ChosenSlot, wrongSlot);
    // Changing the answer returns to the summary without asking anything new, so the listed
    // caption and the asked count stay the same.
    EXPECT_EQ(wndTestSum->Places[3].Label->Caption(), listed);
    EXPECT_EQ(wndTest->Test.Asked(), 5);

    robot.Click(wndTestSum->ibKont);
    // Only question 3 turned wrong, giving 4 right and 1 wrong.
    EXPECT_EQ(RightCount, 4);
    EXPECT_EQ(WrongCount, 1);
    EXPECT_EQ(Shown(wndTestSum->Places[3].Icon), Colour("bmp\\check_ko.bmp"));

    // After the evaluation the questions no longer open for a new answer.
    robot.Click(wndTestSum->Places[2].Label);
    EXPECT_EQ(Screens::Top(), wndTestSum);
}

TEST_F(Summary, PressingTheEvaluationTwiceCountsOnce) {
    ASSERT_TRUE(s.StartTest(7, 10));
    s.AnswerAll(10, OddRight);
    robot.Click(wndTestSum->ibKont);
    robot.Click(wndTestSum->ibKont);
    // A right-button press sent straight to the handler must not count a third time either.
    wndTestSum->ibKontMouseDown(wndTestSum->ibKont, TMouseButton::mbRight, 0, 1, 1);
    EXPECT_EQ(RightCount, 5);
    EXPECT_EQ(WrongCount, 5);
}

TEST_F(Summary, WrongMarksOpenTheirQuestionWithBothMarksInEitherColumnRightMarksDoNothing) {
    ASSERT_TRUE(s.StartTest(7, 20));
    // Only positions 4 and 13 are answered wrong, one in each column.
    s.AnswerAll(20, [](int pos) { return pos != 4 && pos != 13; });
    robot.Click(wndTestSum2->ibKont);
    ASSERT_EQ(WrongCount, 2);

    // Position 4 is the right place of row 2 (Odp12), position 13 the left of row 7 (Odp7).
    EXPECT_EQ(wndTestSum2->Odp[11], wndTestSum2->Places[4].Icon);
    EXPECT_EQ(wndTestSum2->Odp[6], wndTestSum2->Places[13].Icon);
    for (int pos : {4, 13}) {
        const TZaznam& q = wndTest->Test.RecordAt(pos);
        EXPECT_EQ(wndTestSum2->Places[pos].Icon->Hint(), kEvaluationHint);
        robot.Click(wndTestSum2->Places[pos].Icon);
        ASSERT_EQ(Screens::Top(), wndTest) << pos;
        EXPECT_EQ(wndTest->lbOtazka->Caption(), q.Question);
        for (int slot = 1; slot <= 3; ++slot) {
            // The review shows the right slot with the ok mark and a different chosen slot with
            // the ko mark; the third slot stays empty. Every answer label loses its clickable
            // cursor.
            const TColor expected = slot == q.RightSlot    ? Colour("bmp\\q_ok.bmp")
                                    : slot == q.ChosenSlot ? Colour("bmp\\q_ko.bmp")
                                                           : clNone;
            EXPECT_EQ(Shown(wndTest->Vyhodn[slot - 1]), expected) << pos << " " << slot;
            EXPECT_EQ(wndTest->lbOdp[slot - 1]->Cursor(), 1);
        }
        // Answer clicks are ignored while reviewing.
        s.Answer(q.RightSlot);
        // The wrong answer that AnswerAll gave, RightSlot % 3 + 1, stays recorded after the click
        // on the right slot.
        EXPECT_EQ(q.ChosenSlot, q.RightSlot % 3 + 1);
        EXPECT_EQ(Screens::Top(), wndTest);

        robot.Click(wndTest->ibZpet);
        EXPECT_FALSE(wndTest->Visible());
        EXPECT_EQ(Screens::Top(), wndTestSum2);
    }
    // Position 1 was answered right, so its mark opens nothing.
    robot.Click(wndTestSum2->Places[1].Icon);
    EXPECT_EQ(Screens::Top(), wndTestSum2);
    EXPECT_FALSE(wndTest->Visible());
}

TEST_F(Summary, MarksOpenNothingBeforeTheEvaluation) {
    ASSERT_TRUE(s.StartTest(7, 5));
    s.AnswerAll(5, [](int) { return false; });
    robot.Click(wndTestSum->Places[1].Icon);
    EXPECT_EQ(Screens::Top(), wndTestSum);
}

TEST_F(Summary, TheWrongMarkHintIsTheFourLineTextByteForByte) {
    // The hint's four lines are separated by "\n\r" in that order, and the comparison is made on
    // its cp1250 bytes, 69 in all.
    const std::string expected =
        "       Klikn"
        "ut\xEDm\n\r   na hodnocen\xED\n\r      se zobraz\xED\n\rspr\xE1vn\xE1 odpov\xEC\xEF.";
    EXPECT_EQ(cp1250::FromUtf8(kEvaluationHint), expected);
    EXPECT_EQ(expected.size(), 69u);
}

class TableFromSummary : public ::testing::TestWithParam<int> {
  protected:
    Screens s;
};

TEST_P(TableFromSummary, OpensOverTheSummaryInUseAndReturnsToIt) {
    const int count = GetParam();
    TTestSummary* summary = count > 10 ? static_cast<TTestSummary*>(wndTestSum2) : wndTestSum;
    ASSERT_TRUE(s.StartTest(7, count));
    s.AnswerAll(count, OddRight);
    // The table is opened once before and once after the evaluation. Returning brings back the
    // same summary with its evaluated state unchanged.
    for (bool evaluated : {false, true}) {
        if (evaluated) s.robot().Click(summary->ibKont);
        s.robot().Click(summary->ibTab);
        EXPECT_EQ(Screens::Top(), wndTabulka);
        EXPECT_EQ(wndTabulka->ReturnTo, rtTestSummary);
        EXPECT_EQ(Shown(wndTabulka->Pozadi, 5, 5), Colour("BMP\\1bck7.bmp"));
        s.robot().Click(wndTabulka->ibZpet);
        EXPECT_EQ(Screens::Top(), summary);
        EXPECT_EQ(summary->evaluated, evaluated);
    }
    // Opening the table from the summary writes neither the table file nor the log.
    EXPECT_EQ(fixture::ReadFile(s.HdFile("7_a.res")), "");
    EXPECT_EQ(fixture::ReadFile(s.HdFile("Vysledky.dat")), "");
}

INSTANTIATE_TEST_SUITE_P(Counts, TableFromSummary, ::testing::Values(10, 20));

TEST_F(Summary, BackLeavesToSetupHidingTheTestAndWritesNothing) {
    // Even after the evaluation, leaving by the back button records nothing in the data folder.
    const auto before = Snapshot(s.Hd());
    ASSERT_TRUE(s.StartTest(7, 15));
    s.AnswerAll(15, OddRight);
    robot.Click(wndTestSum2->ibKont);
    robot.Click(wndTestSum2->ibZpet);
    EXPECT_FALSE(wndTestSum2->Visible());
    EXPECT_FALSE(wndTest->Visible());
    EXPECT_EQ(Screens::Top(), wndSetup);
    EXPECT_EQ(Snapshot(s.Hd()), before);
}

TEST_F(Summary, TheTitleOpensTheSummaryHelpPage) {
    ASSERT_TRUE(s.StartTest(7, 5));
    s.AnswerAll(5, OddRight);
    robot.Click(wndTestSum->Titul);
    EXPECT_TRUE(wndHelp->Visible());
    EXPECT_EQ(Shown(wndHelp->Pozadi, 10, 10), Colour("BMP\\help\\testsum.bmp"));
}

TEST_F(Summary, LongQuestionsAreCutWithDotsAndShownWholeAsATooltip) {
    ASSERT_TRUE(s.StartTest(8, 5));
    s.AnswerAll(5, OddRight);
    int cut = 0;
    for (int p = 1; p <= 5; ++p) {
        TLabel* label = wndTestSum->Places[p].Label;
        const std::string& question = wndTest->Test.RecordAt(p).Question;
        const std::string& caption = label->Caption();
        EXPECT_LE(TextWidthIn(label->Font(), caption), label->Width());
        if (TextWidthIn(label->Font(), question) <= label->Width()) {
            EXPECT_EQ(caption, question);
            EXPECT_FALSE(label->ShowHint());
            continue;
        }
        ++cut;
        EXPECT_TRUE(label->ShowHint());
        EXPECT_EQ(label->Hint(), question);
        ASSERT_GE(caption.size(), 3u);
        ASSERT_EQ(caption.substr(caption.size() - 3), "...");
        const std::string kept = caption.substr(0, caption.size() - 3);
        EXPECT_EQ(question.rfind(kept, 0), 0u) << caption;
        // The text one character longer (blanks at its end do not count) would
        // not have fitted.
        std::size_t m = utf8::Length(kept) + 1;
        // m grows past characters that trim away, i.e. blanks. For example, if "Abc def" was cut
        // to "Abc", m = 4 gives "Abc ", which trims back to "Abc". So m becomes 5, and "Abc d..."
        // must be wider than the label.
        while (utf8::Trim(utf8::Left(question, m)) == kept)
            ++m;
        const std::string longer = utf8::Trim(utf8::Left(question, m)) + "...";
        EXPECT_GT(TextWidthIn(label->Font(), longer), label->Width());
    }
    // Topic 8's question file makes exactly three of the five questions too wide.
    EXPECT_EQ(cut, 3);
}

TEST_F(Summary, AShorterTestLeavesNoMarksOfTheLongerOneBefore) {
    ASSERT_TRUE(s.StartTest(7, 10));
    s.AnswerAll(10, OddRight);
    robot.Click(wndTestSum->ibKont);
    robot.Click(wndTestSum->ibZpet);

    ASSERT_TRUE(s.StartTest(7, 5));
    s.AnswerAll(5, OddRight);
    EXPECT_EQ(Screens::Top(), wndTestSum);
    // The earlier ten-question test had marked places up to 10. The shorter test must clear them
    // all, hide places 6 to 10, and leave hidden place 8 inert after its evaluation.
    for (int p = 1; p <= 10; ++p) {
        TExtImage* icon = wndTestSum->Places[p].Icon;
        EXPECT_TRUE(icon->Picture().Empty()) << p;
        EXPECT_EQ(icon->Cursor(), 1);
        EXPECT_FALSE(icon->ShowHint());
        EXPECT_EQ(icon->Visible(), p <= 5);
    }
    robot.Click(wndTestSum->ibKont);
    EXPECT_EQ(RightCount + WrongCount, 5);
    robot.Click(wndTestSum->Places[8].Icon);
    EXPECT_EQ(Screens::Top(), wndTestSum);
}

TEST_F(Summary, AClickOnContinueDuringItsAnimationIsIgnored) {
    ASSERT_TRUE(s.StartTest(7, 5));
    s.AnswerAll(5, OddRight);
    // The continue picture is clicked 100 ms into the evaluation's animation. That click is
    // dropped, and only the later one opens the table.
    s.ClickThenClickDuring(wndTestSum->ibKont, wndTestSum->Pokr, 100);
    EXPECT_TRUE(wndTestSum->evaluated);
    EXPECT_FALSE(wndTabulka->Visible());
    EXPECT_EQ(Screens::Top(), wndTestSum);
    EXPECT_EQ(fixture::ReadFile(s.HdFile("Vysledky.dat")), "");

    robot.Click(wndTestSum->Pokr);
    EXPECT_EQ(Screens::Top(), wndTabulka);
}

TEST_F(Summary, AResultBelowTheTenBestIsLoggedButLeavesTheTableFileAlone) {
    // Ten records of 20 right and none wrong fill the table, so a result of 3 right and 2 wrong
    // cannot enter it.
    std::string ten;
    for (int k = 0; k < 10; ++k)
        ten += fixture::ResultRecord("Žák " + std::to_string(k), 20, 0, 1);
    { std::ofstream(s.HdFile("7_a.res"), std::ios::binary) << ten; }
    ASSERT_TRUE(s.StartTest(7, 5));
    s.AnswerAll(5, OddRight);
    robot.Click(wndTestSum->ibKont);
    robot.Click(wndTestSum->Pokr);
    EXPECT_EQ(Screens::Top(), wndTabulka);
    for (const auto& row : wndTabulka->Rows)
        EXPECT_NE(row.Jmeno->Caption(), "Eva");
    robot.Click(wndTabulka->ibZpet);
    EXPECT_EQ(Screens::Top(), wndSetup);
    EXPECT_EQ(fixture::ReadFile(s.HdFile("7_a.res")), ten);
    // The log still gains its four lines, even though the table file is unchanged.
    EXPECT_EQ(fixture::CountLines(fixture::ReadFile(s.HdFile("Vysledky.dat"))), 4);
}

} // namespace
