#include "TestLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Exception.h"
#include "Random.h"
#include "ScrambleKey.h"
#include "ScriptedRandom.h"

using namespace std::string_view_literals;

namespace {

// Every draw the same: right answer in place 1, wrong answers in file order.
class FixedRandom : public RandomSource {
  public:
    int Next(int) override { return 0; }
    double NextReal() override { return 0.9; }
};

// A question file's lines: question i is "Q<i>", its right answer "R<i>" and its
// wrong answers "A<i>" and "B<i>", followed by `leftover` lines "X1".. .
std::vector<std::string> QuestionLines(int questions, int leftover = 0) {
    std::vector<std::string> lines;
    for (int i = 0; i < questions; ++i) {
        const std::string n = std::to_string(i);
        lines.insert(lines.end(), {"Q" + n, "R" + n, "A" + n, "B" + n});
    }
    for (int k = 1; k <= leftover; ++k)
        lines.push_back("X" + std::to_string(k));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines, std::string_view eol = "\r\n") {
    std::string text;
    for (const auto& line : lines)
        text += line + std::string(eol);
    return text;
}

TTestState LoadedState(int questions, RandomSource& random) {
    TTestState state;
    state.Records = BuildRecords(QuestionLines(questions), random);
    state.Start();
    return state;
}

// ---------------------------------------------------------------------------
// Reading the question file

class LeftoverLines : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(LeftoverLines, EveryFullGroupOfFourIsAQuestionAndTheRestIsNeverUsed) {
    const auto [questions, leftover] = GetParam();
    Mt19937Random random(7);
    const auto records = ParseQuestions(Joined(QuestionLines(questions, leftover)), random);

    ASSERT_EQ(records.size(), static_cast<std::size_t>(questions));
    for (int i = 0; i < questions; ++i) {
        const TZaznam& q = records[i];
        const std::string n = std::to_string(i);
        EXPECT_EQ(q.Question, "Q" + n);
        EXPECT_EQ(q.Answer(q.RightSlot), "R" + n);
        EXPECT_EQ((std::multiset<std::string>{q.Answer1, q.Answer2, q.Answer3}),
                  (std::multiset<std::string>{"R" + n, "A" + n, "B" + n}));
        EXPECT_FALSE(q.Used);
        EXPECT_EQ(q.ChosenSlot, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(QuestionsAndLeftover, LeftoverLines,
                         ::testing::Combine(::testing::Values(0, 1, 3),
                                            ::testing::Values(0, 1, 2, 3)));

struct PlacementCase {
    int d;
    double r;
    int rightSlot;
    const char* answers[3]; // Answer1..3 by line: R right, A first wrong, B second wrong
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << "d=" << c.d << " r=" << std::setprecision(17) << c.r;
}

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, RightPlaceFromTheIntegerDrawWrongOrderFromTheRealDraw) {
    const PlacementCase& c = GetParam();
    ScriptedRandom random({c.d}, {c.r});
    const auto records = BuildRecords({"Q", "R", "A", "B"}, random);

    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].RightSlot, c.rightSlot);
    EXPECT_EQ(records[0].Answer1, c.answers[0]);
    EXPECT_EQ(records[0].Answer2, c.answers[1]);
    EXPECT_EQ(records[0].Answer3, c.answers[2]);
    EXPECT_EQ(random.Calls(), (std::vector<std::string>{"int<3", "real"}));
}

const double kJustAboveHalf = std::nextafter(0.5, 1.0);

INSTANTIATE_TEST_SUITE_P(EveryDrawAndTheHalfBoundary, Placement,
                         ::testing::Values(PlacementCase{0, 0.75, 1, {"R", "A", "B"}},
                                           PlacementCase{0, kJustAboveHalf, 1, {"R", "A", "B"}},
                                           PlacementCase{0, 0.5, 1, {"R", "B", "A"}},
                                           PlacementCase{0, 0.0, 1, {"R", "B", "A"}},
                                           PlacementCase{1, 0.99, 2, {"A", "R", "B"}},
                                           PlacementCase{1, 0.5, 2, {"B", "R", "A"}},
                                           PlacementCase{1, 0.25, 2, {"B", "R", "A"}},
                                           PlacementCase{2, 0.6, 3, {"A", "B", "R"}},
                                           PlacementCase{2, kJustAboveHalf, 3, {"A", "B", "R"}},
                                           PlacementCase{2, 0.5, 3, {"B", "A", "R"}},
                                           PlacementCase{2, 0.1, 3, {"B", "A", "R"}}),
                         [](const auto& info) {
                             const PlacementCase& c = info.param;
                             std::ostringstream real;
                             real << c.r;
                             std::string r = c.r == kJustAboveHalf ? "JustAboveHalf" : real.str();
                             std::replace(r.begin(), r.end(), '.', '_');
                             return "d" + std::to_string(c.d) + "_r" + r;
                         });

TEST(TestLogicLoad, DrawsPlaceThenOrderForEachQuestionInFileOrder) {
    ScriptedRandom random({2, 0, 1}, {0.9, 0.1, 0.5});
    const auto records = BuildRecords(QuestionLines(3), random);

    EXPECT_EQ(random.Calls(),
              (std::vector<std::string>{"int<3", "real", "int<3", "real", "int<3", "real"}));
    EXPECT_TRUE(random.Exhausted());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].RightSlot, 3);
    EXPECT_EQ(records[0].Answer1, "A0");
    EXPECT_EQ(records[1].RightSlot, 1);
    EXPECT_EQ(records[1].Answer2, "B1");
    EXPECT_EQ(records[2].RightSlot, 2);
    EXPECT_EQ(records[2].Answer1, "B2");
}

struct SplitCase {
    const char* name;
    std::string_view bytes;
    std::vector<std::vector<std::string>> questions; // Question, Answer1..3 (file order)
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class LineEnds : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LineEnds, SplitTheFileAsTheStringListDoes) {
    const SplitCase& c = GetParam();
    FixedRandom random;
    const auto records = ParseQuestions(c.bytes, random);

    ASSERT_EQ(records.size(), c.questions.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& want = c.questions[i];
        EXPECT_EQ(records[i].Question, want[0]) << "question " << i;
        EXPECT_EQ(records[i].Answer1, want[1]) << "question " << i;
        EXPECT_EQ(records[i].Answer2, want[2]) << "question " << i;
        EXPECT_EQ(records[i].Answer3, want[3]) << "question " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    QuestionFile, LineEnds,
    ::testing::Values(
        SplitCase{"CrLf", "Q\r\nR\r\nA\r\nB\r\n"sv, {{"Q", "R", "A", "B"}}},
        SplitCase{"LfNoFinalEnd", "Q\nR\nA\nB"sv, {{"Q", "R", "A", "B"}}},
        SplitCase{"Cr", "Q\rR\rA\rB\r"sv, {{"Q", "R", "A", "B"}}},
        SplitCase{"Mixed",
                  "Q\rR\nA\r\nB\nQ2\r\nR2\rA2\nB2"sv,
                  {{"Q", "R", "A", "B"}, {"Q2", "R2", "A2", "B2"}}},
        // An empty line is a line: it shifts every group after it.
        SplitCase{"EmptyLineCounts", "Q\r\n\r\nA\r\nB\r\nC\r\n"sv, {{"Q", "", "A", "B"}}},
        // LF then CR are two line ends with an empty line between.
        SplitCase{"LfCrIsTwoEnds", "Q\n\rR\nA\nB"sv, {{"Q", "", "R", "A"}}},
        // A final line end adds no empty line: 7 lines, not 8.
        SplitCase{
            "FinalEndAddsNoLine", "Q\r\nR\r\nA\r\nB\r\n1\r\n2\r\n3\r\n"sv, {{"Q", "R", "A", "B"}}},
        SplitCase{"ZeroByteEndsText",
                  "Q\r\nR\r\nA\r\nB\r\nQ2\0\r\nR2\r\nA2\r\nB2\r\n"sv,
                  {{"Q", "R", "A", "B"}}},
        SplitCase{"ZeroByteInsideFirstGroup", "Q\r\nR\0\r\nA\r\nB\r\n"sv, {}},
        SplitCase{"Empty", ""sv, {}},
        SplitCase{"Cp1250ToUtf8",
                  "Kter\xE9 m\xECsto?\r\nPraha\r\nBrno\r\n\x8Akoda"sv,
                  {{"Které město?", "Praha", "Brno", "Škoda"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TestLogicLoad, RightAnswerLandsInEachPlaceAboutEquallyOften) {
    Mt19937Random random(20240611);
    const std::string file = Joined(QuestionLines(10));
    int rightIn[4] = {};
    int firstWrongLower = 0;
    int total = 0;
    for (int load = 0; load < 600; ++load) {
        for (const TZaznam& q : ParseQuestions(file, random)) {
            ++total;
            ++rightIn[q.RightSlot];
            const int lower = q.RightSlot == 1 ? 2 : 1;
            if (q.Answer(lower)[0] == 'A') ++firstWrongLower;
        }
    }
    ASSERT_EQ(total, 6000);
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_GT(rightIn[slot], 1800) << "place " << slot;
        EXPECT_LT(rightIn[slot], 2200) << "place " << slot;
    }
    EXPECT_GT(firstWrongLower, 2700);
    EXPECT_LT(firstWrongLower, 3300);
}

// ---------------------------------------------------------------------------
// Drawing questions

class FullTest : public ::testing::TestWithParam<int> {};

TEST_P(FullTest, NoQuestionIsAskedTwice) {
    const int exampleCount = GetParam();
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        Mt19937Random random(seed);
        // Exactly as many questions as the longest test: the last draws must still find
        // the few unasked ones.
        TTestState state = LoadedState(20, random);
        std::set<std::uint16_t> asked;
        for (int pos = 1; pos <= exampleCount; ++pos) {
            ASSERT_TRUE(state.DrawNext(random)) << "seed " << seed << " position " << pos;
            EXPECT_EQ(state.Order[pos], state.Current);
            EXPECT_TRUE(state.Records[state.Current].Used);
            asked.insert(state.Current);
        }
        EXPECT_EQ(asked.size(), static_cast<std::size_t>(exampleCount)) << "seed " << seed;
        EXPECT_EQ(state.Asked(), exampleCount);
        EXPECT_TRUE(state.IsLastQuestion(exampleCount));
        int used = 0;
        for (const auto& q : state.Records)
            used += q.Used;
        EXPECT_EQ(used, exampleCount);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLength, FullTest, ::testing::Values(5, 10, 15, 20));

TEST(TestLogicDraw, RedrawsWhileTheDrawHitsAnAskedQuestion) {
    FixedRandom load;
    TTestState state = LoadedState(3, load);
    ScriptedRandom random({1, 1, 1, 0, 1, 0, 2}, {});
    ASSERT_TRUE(state.DrawNext(random));
    ASSERT_TRUE(state.DrawNext(random));
    ASSERT_TRUE(state.DrawNext(random));

    EXPECT_TRUE(random.Exhausted());
    EXPECT_EQ(random.Calls(), std::vector<std::string>(7, "int<3"));
    EXPECT_EQ(state.Order[1], 1);
    EXPECT_EQ(state.Order[2], 0);
    EXPECT_EQ(state.Order[3], 2);
    EXPECT_EQ(state.Current, 2);
    EXPECT_EQ(state.NextPos, 4);
}

TEST(TestLogicDraw, ReportsInsteadOfDrawingWhenEveryQuestionIsAsked) {
    FixedRandom load;
    TTestState state = LoadedState(3, load);
    ScriptedRandom random({2, 0, 1}, {});
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(state.DrawNext(random));
    ASSERT_TRUE(random.Exhausted());

    // A scripted source with nothing left throws on any draw: a redraw loop would
    // show up here as an exception rather than a hang.
    EXPECT_FALSE(state.DrawNext(random));
    EXPECT_FALSE(state.DrawNext(random));
    EXPECT_EQ(random.Calls().size(), 3u);
    EXPECT_EQ(state.NextPos, 4);
    EXPECT_EQ(state.Current, 1);
}

TEST(TestLogicDraw, ReportsWhenTheFileHoldsNoQuestion) {
    TTestState state;
    FixedRandom load;
    state.Records = ParseQuestions("Q\r\nR\r\nA\r\n"sv, load);
    state.Start();
    ScriptedRandom random;
    EXPECT_FALSE(state.DrawNext(random));
    EXPECT_EQ(state.NextPos, 1);
    EXPECT_TRUE(random.Calls().empty());
}

TEST(TestLogicDraw, StopsAtTheLastPositionEvenWithQuestionsLeft) {
    Mt19937Random random(3);
    TTestState state = LoadedState(25, random);
    for (int pos = 1; pos <= kMaxPositions; ++pos)
        ASSERT_TRUE(state.DrawNext(random));
    const auto order = state.Order;
    EXPECT_FALSE(state.DrawNext(random));
    EXPECT_EQ(state.NextPos, kMaxPositions + 1);
    EXPECT_EQ(state.Order, order);
}

// ---------------------------------------------------------------------------
// Too few questions for the chosen length

struct AvailableCase {
    int questions;
    int largest;
    std::vector<int> playable; // of 5, 10, 15, 20
};

void PrintTo(const AvailableCase& c, std::ostream* os) {
    *os << c.questions << " questions";
}

class TooFewQuestions : public ::testing::TestWithParam<AvailableCase> {};

TEST_P(TooFewQuestions, OnlyLengthsTheFileCanFillArePlayable) {
    const AvailableCase& c = GetParam();
    FixedRandom random;
    TTestState state = LoadedState(c.questions, random);
    EXPECT_EQ(state.Available(), static_cast<std::size_t>(c.questions));
    EXPECT_EQ(LargestExampleCount(state.Available()), c.largest);
    for (int count : {5, 10, 15, 20}) {
        const bool want =
            std::find(c.playable.begin(), c.playable.end(), count) != c.playable.end();
        EXPECT_EQ(state.CanPlay(count), want) << count << " of " << c.questions;
    }
    EXPECT_FALSE(state.CanPlay(0));
    EXPECT_FALSE(state.CanPlay(kMaxPositions + 1));
}

INSTANTIATE_TEST_SUITE_P(Files, TooFewQuestions,
                         ::testing::Values(AvailableCase{0, 0, {}}, AvailableCase{4, 0, {}},
                                           AvailableCase{5, 5, {5}}, AvailableCase{14, 10, {5, 10}},
                                           AvailableCase{20, 20, {5, 10, 15, 20}},
                                           AvailableCase{37, 20, {5, 10, 15, 20}}),
                         [](const auto& info) {
                             return std::to_string(info.param.questions) + "Questions";
                         });

// ---------------------------------------------------------------------------
// Answering, finishing, changing answers and counting

TEST(TestLogicRun, AnswersLeadToTheNextQuestionThenToTheSummary) {
    Mt19937Random random(11);
    TTestState state = LoadedState(20, random);
    const int exampleCount = 5;
    ASSERT_TRUE(state.DrawNext(random));
    for (int pos = 1; pos <= exampleCount; ++pos) {
        ASSERT_TRUE(state.AcceptsAnswer());
        const std::uint16_t asked = state.Current;
        state.RecordAnswer(pos % 3 + 1);
        EXPECT_EQ(state.Records[asked].ChosenSlot, pos % 3 + 1);
        if (pos < exampleCount) {
            ASSERT_EQ(state.AfterAnswer(exampleCount), TAfterAnswer::NextQuestion);
            ASSERT_TRUE(state.DrawNext(random));
        }
    }
    EXPECT_EQ(state.AfterAnswer(exampleCount), TAfterAnswer::Finish);
    state.Finish();
    EXPECT_TRUE(state.Finished);

    // From the summary: the pupil reopens position 2 and changes the answer.
    const int before = state.RecordAt(2).ChosenSlot;
    state.SelectPosition(2);
    EXPECT_EQ(state.Current, state.Order[2]);
    state.RecordAnswer(before % 3 + 1);
    EXPECT_EQ(state.RecordAt(2).ChosenSlot, before % 3 + 1);
    EXPECT_EQ(state.AfterAnswer(exampleCount), TAfterAnswer::BackToSummary);
    EXPECT_EQ(state.Asked(), exampleCount);
}

TEST(TestLogicRun, AnswersAreHeldOffDuringThePauseAndAfterEvaluation) {
    TTestState state;
    EXPECT_TRUE(state.AcceptsAnswer());
    state.AnswerEnabled = false;
    EXPECT_FALSE(state.AcceptsAnswer());
    state.AnswerEnabled = true;
    state.Reviewing = true;
    EXPECT_FALSE(state.AcceptsAnswer());
}

TEST(TestLogicRun, CountsRightAndWrongOverTheTestLength) {
    FixedRandom random; // right answer always in place 1
    TTestState state = LoadedState(8, random);
    ScriptedRandom order({4, 0, 7, 2, 5}, {});
    // Chosen places per position; 0 is a question left unanswered.
    const int chosen[] = {1, 2, 1, 0, 3};
    for (int c : chosen) {
        ASSERT_TRUE(state.DrawNext(order));
        if (c != 0) state.RecordAnswer(c);
    }
    state.Finish();

    const auto score = state.Count(5);
    EXPECT_EQ(score.Right, 2);
    EXPECT_EQ(score.Wrong, 3);
    EXPECT_EQ(&state.RecordAt(3), &state.Records[7]);
    EXPECT_TRUE(state.RecordAt(1).AnsweredRight());
    EXPECT_FALSE(state.RecordAt(4).AnsweredRight());
}

TEST(TestLogicRun, PositionsNotAskedAreRefused) {
    Mt19937Random random(5);
    TTestState state = LoadedState(20, random);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(state.DrawNext(random));
    EXPECT_NO_THROW(state.RecordAt(3));
    EXPECT_THROW(state.RecordAt(0), Exception);
    EXPECT_THROW(state.RecordAt(4), Exception);
    EXPECT_THROW(state.Count(5), Exception);
    EXPECT_THROW(state.RecordAnswer(0), Exception);
    EXPECT_THROW(state.RecordAnswer(4), Exception);
}

TEST(TestLogicRun, StartForgetsTheLastRun) {
    Mt19937Random random(9);
    TTestState state = LoadedState(20, random);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(state.DrawNext(random));
        state.RecordAnswer(2);
    }
    state.Finish();
    state.Reviewing = true;
    state.AnswerEnabled = false;
    const auto run = state.Run;

    state.Start();
    EXPECT_NE(state.Run, run);
    EXPECT_EQ(state.NextPos, 1);
    EXPECT_EQ(state.Asked(), 0);
    EXPECT_FALSE(state.Finished);
    EXPECT_FALSE(state.Reviewing);
    EXPECT_TRUE(state.AnswerEnabled);
    for (const auto& q : state.Records) {
        EXPECT_FALSE(q.Used);
        EXPECT_EQ(q.ChosenSlot, 0);
    }
    // All twenty are available again.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(state.DrawNext(random));
}

// ---------------------------------------------------------------------------
// The file on disk

class QuestionFileOnDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::path(TARVENA_BINARY_DIR) / "test-logic" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string HdPath() const { return dir_.string() + "/"; }

    void WriteScrambled(const std::string& name, std::string_view plain) {
        std::string bytes(plain);
        for (char& c : bytes)
            c = static_cast<char>(static_cast<unsigned char>(c) ^ kScrambleKey);
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    std::filesystem::path dir_;
};

TEST_F(QuestionFileOnDisk, IsUnscrambledAndParsed) {
    WriteScrambled("7_a.dat", "Hlavn\xED m\xECsto?\r\nPraha\r\nBrno\r\nOstrava\r\nzbytek\r\n"sv);
    const std::string path = TestQuestionFile(HdPath(), 7);
    EXPECT_EQ(path, HdPath() + "7_a.dat");

    TTestState state;
    FixedRandom random;
    state.LoadQuestions(path, random);
    ASSERT_EQ(state.Available(), 1u);
    EXPECT_EQ(state.Records[0].Question, "Hlavní město?");
    EXPECT_EQ(state.Records[0].Answer1, "Praha");
    EXPECT_EQ(state.Records[0].Answer2, "Brno");
    EXPECT_EQ(state.Records[0].Answer3, "Ostrava");
}

TEST_F(QuestionFileOnDisk, ReloadingDrawsNewPlacesAndClearsAnswers) {
    WriteScrambled("3_a.dat", Joined(QuestionLines(20)));
    TTestState state;
    ScriptedRandom first;
    for (int i = 0; i < 20; ++i) {
        first.PushInt(0);
        first.PushReal(0.9);
    }
    state.LoadQuestions(TestQuestionFile(HdPath(), 3), first);
    state.Start();
    Mt19937Random draw(1);
    ASSERT_TRUE(state.DrawNext(draw));
    state.RecordAnswer(3);

    ScriptedRandom second;
    for (int i = 0; i < 20; ++i) {
        second.PushInt(2);
        second.PushReal(0.1);
    }
    state.LoadQuestions(TestQuestionFile(HdPath(), 3), second);
    for (const auto& q : state.Records) {
        EXPECT_EQ(q.RightSlot, 3);
        EXPECT_FALSE(q.Used);
        EXPECT_EQ(q.ChosenSlot, 0);
    }
}

TEST_F(QuestionFileOnDisk, MissingFileRaisesCannotOpenFile) {
    TTestState state;
    FixedRandom random;
    try {
        state.LoadQuestions(TestQuestionFile(HdPath(), 18), random);
        FAIL() << "no error for a missing file";
    } catch (const EFOpenError& e) {
        EXPECT_NE(e.Message().find("Cannot open file"), std::string::npos) << e.Message();
    }
}

} // namespace

// The texts of the test screen and the summary follow the state of the test, so
// no instruction stays on the screen once it no longer holds.
TEST(TestTexts, PlaceAndInstructionsFollowTheStateOfTheTest) {
    struct Case {
        bool finished, reviewing;
        int position, count;
        const char *place, *instruction, *hint;
    };
    const Case cases[] = {
        {false, false, 3, 10, "Otázka 3 z 10",
         "Vyber jednu odpověď:", "Po kliknutí na odpověď přijde za chvíli další otázka."},
        {false, false, 10, 10, "Otázka 10 z 10",
         "Vyber jednu odpověď:", "Po kliknutí na odpověď uvidíš přehled všech otázek."},
        {true, false, 4, 5, "Otázka 4 z 5",
         "Vyber jednu odpověď:", "Po kliknutí na odpověď se za chvíli vrátíš na přehled otázek."},
        {true, true, 17, 20, "Otázka 17 z 20",
         "Správná odpověď má zelenou značku:", "Tlačítkem Zpět se vrátíš na přehled otázek."},
    };
    for (const Case& c : cases) {
        TTestState state;
        state.Finished = c.finished;
        state.Reviewing = c.reviewing;
        const TTestTexts texts = TestScreenTexts(state, c.position, c.count);
        EXPECT_EQ(texts.Position, c.place);
        EXPECT_EQ(texts.Instruction, c.instruction) << c.place;
        EXPECT_EQ(texts.Hint, c.hint) << c.place;
    }
    EXPECT_EQ(SummaryInstruction(false, 0),
              "Kliknutím na otázku můžeš změnit odpověď. Pak klikni na Kontrola.");
    EXPECT_EQ(SummaryInstruction(true, 3),
              "Kliknutím na červený křížek uvidíš správnou odpověď. Pak klikni na Pokračuj.");
    EXPECT_EQ(SummaryInstruction(true, 0), "Všechny odpovědi jsou správně. Klikni na Pokračuj.");
}
