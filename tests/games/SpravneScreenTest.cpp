// The true/false game's screen, driven through the headless robot: toggles,
// the evaluation and its hints, the cover of a round of five, fitting the
// statements to their rows.
#include "GameFixture.h"

#include "Cp1250.h"
#include "TextFit.h"
#include "UHint.h"
#include "UMisc.h"
#include "USpravne.h"
#include "UTabulka.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

using fixture::Media;
using fixture::Screens;

namespace {

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Topic 7: 24 statements "Tvrzení i", true for even i, with comments, an empty
// line and a line without a truth digit between them.
std::vector<std::string> Topic7Statements() {
    std::vector<std::string> lines = {"# Tvrzení k tématu 7", ""};
    for (int i = 0; i < 24; ++i) {
        lines.push_back(std::string(i % 2 ? "0" : "1") + " Tvrzení " + std::to_string(i));
        if (i % 7 == 3) lines.push_back("#1 Tvrzení 99");
        if (i == 12) lines.push_back("Tvrzení bez číslice");
    }
    return lines;
}

bool IsTrue7(const std::string& statement) {
    return std::stoi(statement.substr(std::string("Tvrzení ").size())) % 2 == 0;
}

TFont RowFont(int height) {
    TFont f;
    f.SetName("MS Sans Serif");
    f.SetHeight(-height);
    return f;
}

// A statement exactly `width` pixels wide at height 16: a start of a long
// sentence and a few narrow characters after it.
std::string TextOfWidth(int width) {
    const std::string sentence =
        "Praha leží na řece Vltavě a je největším městem České republiky, kde žije přes milion "
        "obyvatel a kam jezdí mnoho turistů z celého světa";
    const std::u32string chars = utf8::Decode(sentence);
    const TFont font = RowFont(16);
    const std::vector<std::string> narrow = {"", ".", "i", "l", "'", ",", "t", "r", " ", "f", "j"};
    for (std::size_t n = chars.size(); n > 0; --n) {
        const std::string base = utf8::Encode(chars.substr(0, n));
        const int w = TextWidthIn(font, base);
        if (w > width) continue;
        if (w < width - 20) break;
        for (const auto& a : narrow)
            for (const auto& b : narrow)
                for (const auto& c : narrow)
                    if (TextWidthIn(font, base + a + b + c) == width) return base + a + b + c;
    }
    return {};
}

TColor Colour(const std::string& path) {
    return Media::Shared().ColourOf(path);
}

class SpravneScreen : public ::testing::Test {
  protected:
    Screens s;
    Robot& robot = s.robot();

    void SetUp() override {
        WriteFile(s.HdFile("7_c.dat"), fixture::ScrambledQuestionFile(Topic7Statements()));
        WriteFile(s.HdFile("8_c.dat"),
                  fixture::ScrambledQuestionFile({"1 a", "0 b", "bez číslice", "", "#1 c"}));
        Application->CreateForm(wndSpravne);
        TopicNo = 7;
        GameKind = 3;
    }
    void TearDown() override { wndSpravne = nullptr; }

    bool Start(int count, int topic = 7) {
        TopicNo = static_cast<std::uint8_t>(topic);
        ExampleCount = static_cast<std::uint8_t>(count);
        RightCount = WrongCount = 0;
        if (!wndSpravne->CanStart()) return false;
        wndSpravne->StartGame();
        wndSpravne->LoadQuestions();
        wndSpravne->Show();
        robot.Pump();
        return true;
    }
    TLabel* Row(int row) { return wndSpravne->lbOt[row - 1]; }
    TExtImage* Toggle(int row) { return wndSpravne->Odp[row - 1]; }
    TColor ToggleShows(int row) {
        const TImage* t = Toggle(row);
        return t->Picture().Empty() ? clNone : t->Picture().Bitmap().Pixel(3, 3);
    }
    TColor At(int x, int y) {
        const TPoint p = wndSpravne->ClientToScreen(TPoint{x, y});
        return robot.PixelAt(p.X, p.Y);
    }
    void Evaluate() { robot.Click(wndSpravne->ibKont); }
};

TEST_F(SpravneScreen, AGameShowsTheDrawnStatementsUnansweredAndUncovered) {
    ASSERT_TRUE(Start(10));
    EXPECT_EQ(wndSpravne->Caption(), "Správné odpovědi");
    EXPECT_FALSE(wndSpravne->zakryti->Visible());
    EXPECT_EQ(At(5, 5), Colour("bmp\\3bck7.bmp"));
    EXPECT_EQ(At(300, 460), Colour("bmp\\3bck.bmp"));
    std::set<std::string> shown;
    for (int row = 1; row <= 10; ++row) {
        const std::string& text = Row(row)->Caption();
        ASSERT_TRUE(text.starts_with("Tvrzení ")) << text;
        EXPECT_NE(text, "Tvrzení 99");
        EXPECT_NE(text, "Tvrzení bez číslice");
        shown.insert(text);
        EXPECT_EQ(wndSpravne->Round.Statement(row).IsTrue, IsTrue7(text));
        EXPECT_EQ(ToggleShows(row), clNone);
        EXPECT_EQ(Toggle(row)->Cursor(), 2);
        EXPECT_EQ(Row(row)->Font().Height(), -16);
    }
    EXPECT_EQ(shown.size(), 10u);
}

TEST_F(SpravneScreen, ClicksOnAToggleGoYesNoYesWithASoundAndStopOnceEvaluated) {
    ASSERT_TRUE(Start(10));
    const TColor yes = Colour("bmp\\3bck_yes.bmp"), no = Colour("bmp\\3bck_no.bmp");
    const std::size_t sounds = robot.Sounds().size();
    for (TColor expected : {yes, no, yes}) {
        robot.Click(Toggle(4));
        EXPECT_EQ(ToggleShows(4), expected);
    }
    EXPECT_EQ(wndSpravne->Round.Answer(4), spravne::anYes);
    EXPECT_EQ(robot.Sounds().size(), sounds + 3);
    EXPECT_TRUE(robot.Sounds().back().path.ends_with("click.wav"));

    Evaluate();
    const std::size_t after = robot.Sounds().size();
    robot.Click(Toggle(4));
    robot.Click(Toggle(5));
    EXPECT_EQ(ToggleShows(4), yes);
    EXPECT_EQ(ToggleShows(5), clNone);
    EXPECT_EQ(wndSpravne->Round.Answer(5), spravne::anNone);
    EXPECT_EQ(robot.Sounds().size(), after);
    EXPECT_EQ(Toggle(4)->Cursor(), 1);
}

TEST_F(SpravneScreen, AToggleClickedWhileTheContinueImageAnimatesChangesNoEvaluatedAnswer) {
    ASSERT_TRUE(Start(10));
    robot.Click(Toggle(1));
    s.ClickThenClickDuring(wndSpravne->ibKont, Toggle(1), 150);
    EXPECT_EQ(wndSpravne->Round.Answer(1), spravne::anYes);
    EXPECT_EQ(ToggleShows(1), Colour("bmp\\3bck_yes.bmp"));
}

TEST_F(SpravneScreen, TheEvaluationAgreesWithTheTruthAndUnansweredRowsAreWrong) {
    ASSERT_TRUE(Start(10));
    // Rows 1-3 answered rightly, 4-6 wrongly, 7-10 left unanswered.
    for (int row = 1; row <= 6; ++row) {
        const bool truth = wndSpravne->Round.Statement(row).IsTrue;
        const bool answerTrue = row <= 3 ? truth : !truth;
        robot.Click(Toggle(row));
        if (!answerTrue) robot.Click(Toggle(row));
    }
    Evaluate();
    EXPECT_EQ(RightCount, 3);
    EXPECT_EQ(WrongCount, 7);
    for (int row = 1; row <= 10; ++row) {
        EXPECT_EQ(wndSpravne->Vyhodn[row - 1]->Cursor(), row <= 3 ? 1 : 2) << row;
        EXPECT_EQ(At(605 + 16, 101 + 36 * (row - 1) + 16),
                  Colour(row <= 3 ? "bmp\\check_ok.bmp" : "bmp\\check_ko.bmp"));
    }
}

TEST_F(SpravneScreen, AWrongMarkTellsTheStatementsTruthNotThePupilsAnswer) {
    ASSERT_TRUE(Start(10));
    // Every row answered the wrong way round.
    for (int row = 1; row <= 10; ++row) {
        robot.Click(Toggle(row));
        if (wndSpravne->Round.Statement(row).IsTrue) robot.Click(Toggle(row));
    }
    Evaluate();
    ASSERT_EQ(WrongCount, 10);
    std::set<std::string> texts;
    for (int row = 1; row <= 10; ++row) {
        const TPoint mark = Screens::Middle(wndSpravne->Vyhodn[row - 1]);
        robot.Press(mark.X, mark.Y);
        ASSERT_TRUE(wndHint->Visible());
        EXPECT_EQ(wndHint->Text->Caption(),
                  IsTrue7(Row(row)->Caption()) ? "Správné tvrzení" : "Chybné tvrzení");
        texts.insert(wndHint->Text->Caption());
        robot.Release(mark.X, mark.Y);
    }
    EXPECT_EQ(texts.size(), 2u); // both kinds were drawn
}

TEST_F(SpravneScreen, FifteenExamplesCoverTheLastFiveRowsOfTheSecondRound) {
    ASSERT_TRUE(Start(15));
    std::set<std::string> first;
    for (int row = 1; row <= 10; ++row)
        first.insert(Row(row)->Caption());
    robot.Click(Toggle(8));
    Evaluate();
    robot.Click(wndSpravne->Pokr);
    ASSERT_EQ(wndSpravne->RoundSize, 5);
    ASSERT_TRUE(wndSpravne->zakryti->Visible());
    EXPECT_EQ(wndSpravne->zakryti->Color(), Colour("bmp\\3bck.bmp"));
    // The cover picture as it lies on disk (other screens' tests share it).
    TBitmap cover;
    cover.LoadFromFile(CdPath + "bmp\\bck_blue.bmp");
    EXPECT_NE(cover.Pixel(0, 0), wndSpravne->zakryti->Color());
    EXPECT_EQ(At(300, 350), cover.Pixel(0, 0));
    EXPECT_EQ(At(547 + 20, 101 + 36 * 7 + 10), cover.Pixel(0, 0));
    for (int row = 1; row <= 5; ++row) {
        EXPECT_EQ(first.count(Row(row)->Caption()), 0u);
        EXPECT_EQ(ToggleShows(row), clNone);
    }
    // The covered rows take no clicks.
    robot.Click(Toggle(9));
    EXPECT_EQ(wndSpravne->Round.Answer(9), spravne::anNone);
    Evaluate();
    EXPECT_EQ(RightCount + WrongCount, 15);
    robot.Click(wndSpravne->Pokr);
    EXPECT_EQ(Screens::Top(), wndTabulka);
    // The next game starts uncovered.
    robot.Click(wndTabulka->ibZpet);
    ASSERT_TRUE(Start(20));
    EXPECT_FALSE(wndSpravne->zakryti->Visible());
}

TEST_F(SpravneScreen, TwentyExamplesNeverShowALineOfTheFirstEvaluatedRoundAgain) {
    ASSERT_TRUE(Start(20));
    std::set<std::string> first;
    for (int row = 1; row <= 10; ++row)
        first.insert(Row(row)->Caption());
    Evaluate();
    robot.Click(wndSpravne->Pokr);
    ASSERT_EQ(wndSpravne->RoundSize, 10);
    EXPECT_FALSE(wndSpravne->zakryti->Visible());
    for (int again = 0; again < 4; ++again) {
        for (int row = 1; row <= 10; ++row)
            EXPECT_EQ(first.count(Row(row)->Caption()), 0u);
        robot.Click(wndSpravne->ibNove);
    }
}

TEST_F(SpravneScreen, StatementsShrinkToFitTheirRowFromFullHeightAtEveryLoad) {
    const std::string exact = TextOfWidth(517);
    const std::string wider = TextOfWidth(518);
    ASSERT_FALSE(exact.empty());
    ASSERT_FALSE(wider.empty());
    std::string never = exact;
    while (TextWidthIn(RowFont(kFitFloorHeight), never) <= 517)
        never += " a ještě delší";
    WriteFile(s.HdFile("7_c.dat"),
              fixture::ScrambledQuestionFile(
                  {"1 " + exact, "0 " + wider, "1 " + never, "0 Krátké.", "1 Taky krátké."}));
    for (int load = 0; load < 3; ++load) {
        if (load == 0)
            ASSERT_TRUE(Start(5));
        else
            robot.Click(wndSpravne->ibNove);
        std::map<std::string, TLabel*> rows;
        for (int row = 1; row <= 5; ++row) {
            const std::string& statement = wndSpravne->Round.Statement(row).Statement;
            rows[statement] = Row(row);
        }
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[exact]->Font().Height(), -16);
        EXPECT_EQ(rows[exact]->Caption(), exact);
        EXPECT_EQ(rows["Krátké."]->Font().Height(), -16);
        const int h = -rows[wider]->Font().Height();
        EXPECT_LT(h, 16);
        EXPECT_LE(TextWidthIn(RowFont(h), wider), 517);
        EXPECT_GT(TextWidthIn(RowFont(h + 1), wider), 517);
        TLabel* cut = rows[never];
        EXPECT_EQ(cut->Font().Height(), -kFitFloorHeight);
        EXPECT_TRUE(cut->Caption().ends_with("…"));
        EXPECT_LE(TextWidthIn(cut->Font(), cut->Caption()), 517);
        EXPECT_EQ(cut->Hint(), never);
        EXPECT_TRUE(cut->ShowHint());
        EXPECT_FALSE(rows[exact]->ShowHint());
    }
}

TEST_F(SpravneScreen, TooFewStatementsKeepThePupilOnTheSetupScreenWithAMessage) {
    EXPECT_FALSE(Start(5, 8));
    ASSERT_EQ(robot.Boxes().size(), 1u);
    EXPECT_EQ(robot.Boxes()[0].text,
              "Pro toto téma jsou připravena jen 2 tvrzení. Hra potřebuje nejméně 5 tvrzení.");
    EXPECT_FALSE(wndSpravne->Visible());
    EXPECT_TRUE(Start(20));
}

} // namespace
