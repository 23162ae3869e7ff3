// The matching game's logic, with the draw shared by the games played in rows.
#include "MatchingLogic.h"
#include "RowDrawLogic.h"

#include "QuestionFile.h"
#include "ScriptedRandom.h"
#include "TempFolder.h"

#include "Cp1250.h"
#include "Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

using spoj::TMatchingRound;
using spoj::TOtazka;

namespace {

// Pair lines "Q<i>,A<i>" (CP1250 as ASCII) for i = 0..n-1.
std::vector<std::string> Pairs(int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i)
        lines.push_back("Q" + std::to_string(i) + ",A" + std::to_string(i));
    return lines;
}

int LineOf(const TOtazka& q) {
    return std::stoi(q.Question.substr(1));
}

// ---------------------------------------------------------------------------
// The split at the first comma

struct SplitCase {
    const char* line;
    const char* question;
    const char* answer;
};

class PairSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PairSplit, TheFirstCommaSeparatesAndNothingIsTrimmed) {
    const SplitCase& c = GetParam();
    const TOtazka q = spoj::SplitPairLine(cp1250::FromUtf8(c.line));
    EXPECT_EQ(q.Question, c.question);
    EXPECT_EQ(q.Answer, c.answer);
}

INSTANTIATE_TEST_SUITE_P(Lines, PairSplit,
                         ::testing::Values(SplitCase{"Praha,Česko", "Praha", "Česko"},
                                           SplitCase{"Nil,Afrika, Egypt", "Nil", "Afrika, Egypt"},
                                           SplitCase{"Žádná čárka", "", "Žádná čárka"},
                                           SplitCase{" Řeka , Labe ", " Řeka ", " Labe "},
                                           SplitCase{",jen odpověď", "", "jen odpověď"},
                                           SplitCase{"jen otázka,", "jen otázka", ""},
                                           SplitCase{",", "", ""}, SplitCase{"a,,b", "a", ",b"}));

TEST(PairLines, CommentsAndEmptyLinesAreNeverPairs) {
    EXPECT_TRUE(spoj::IsPairLine("Q,A"));
    EXPECT_TRUE(spoj::IsPairLine("bez čárky"));
    EXPECT_TRUE(spoj::IsPairLine(" #mezera před mřížkou"));
    EXPECT_FALSE(spoj::IsPairLine("#Q,A"));
    EXPECT_FALSE(spoj::IsPairLine("#"));
    EXPECT_FALSE(spoj::IsPairLine(""));
}

TEST(PairLines, CountingTakesDifferentDrawableLinesOnly) {
    std::vector<std::string> lines = Pairs(6);
    lines.insert(lines.begin() + 2, {"# komentář", "", "Q3,A3"}); // "Q3,A3" twice
    EXPECT_EQ(spoj::CountPairs(lines), 6u);
    EXPECT_EQ(spoj::CountPairs({}), 0u);
}

// ---------------------------------------------------------------------------
// Reading the file

TEST(PairFile, IsReadUnscrambledAndAMissingOneCannotBeOpened) {
    const TempFolder folder("matching-file");
    const auto& dir = folder.path();
    std::ofstream(dir / "4_b.dat", std::ios::binary)
        << ScrambledQuestionFile({"# Téma 4", "Řeka,Vltava", "Hora,Sněžka"});
    const std::string hd = (dir / "").string();
    EXPECT_EQ(spoj::QuestionFile(hd, 4), hd + "4_b.dat");
    const auto lines = ReadQuestionLines(spoj::QuestionFile(hd, 4));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(spoj::SplitPairLine(lines[2]), (TOtazka{"Hora", "Sněžka"}));

    try {
        ReadQuestionLines(spoj::QuestionFile(hd, 5));
        ADD_FAILURE() << "a missing file was read";
    } catch (const EFOpenError& e) {
        EXPECT_NE(e.Message().find("Cannot open file"), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------------------
// The draw

TEST(RowDraw, FollowsTheScriptRedrawingOverCommentsUsedAndAlreadyDrawnLines) {
    std::vector<std::string> lines = {"#komentář", "A,1", "", "B,2", "C,3", "D,4"};
    TLChSet used(30), round(10);
    used.Add(3); // "B,2" was evaluated in an earlier round
    round.Add(5);
    // 0 comment, 2 empty, 3 used, 1 ok, 1 drawn already, 4 ok.
    ScriptedRandom random({0, 2, 3, 1, 1, 4}, {});
    const auto drawn = DrawRoundLines(lines, 2, used, round, random, spoj::IsPairLine);
    EXPECT_EQ(drawn, (std::vector<int>{1, 4}));
    EXPECT_EQ(round.Items[0], 1);
    EXPECT_EQ(round.Items[1], 4);
    EXPECT_EQ(round.Items[2], -1); // cleared before the draw
    EXPECT_TRUE(random.Exhausted());
    EXPECT_EQ(random.Calls(), std::vector<std::string>(6, "int<6"));
    EXPECT_EQ(lines[1], "#A,1");
    EXPECT_EQ(lines[4], "#C,3");
}

TEST(RowDraw, TooFewLinesLeftIsAnErrorNotAnEndlessDraw) {
    std::vector<std::string> lines = {"A,1", "#B,2", "", "C,3"};
    TLChSet used(30), round(10);
    used.Add(0);
    round.Add(7);
    ScriptedRandom random; // any draw would throw "no integer left"
    EXPECT_THROW(DrawRoundLines(lines, 2, used, round, random, spoj::IsPairLine), Exception);
    EXPECT_TRUE(random.Calls().empty());
    EXPECT_EQ(round.Items[0], 7); // nothing changed
    EXPECT_EQ(lines[0], "A,1");
}

TEST(MatchingRound, TwentyExamplesOverTwoRoundsShowTwentyDifferentLinesAndNoComment) {
    std::vector<std::string> lines = Pairs(20);
    for (int i = 0; i < 20; i += 3)
        lines.insert(lines.begin() + i, "#Q99,A99");
    lines.push_back("");
    for (std::uint32_t seed : {1u, 2u, 3u, 42u, 2024u}) {
        Mt19937Random random(seed);
        TLChSet used(30), roundLines(10);
        std::set<int> seen;
        for (int r = 0; r < 2; ++r) {
            TMatchingRound round;
            round.Draw(lines, 10, used, roundLines, random);
            for (int row = 1; row <= 10; ++row) {
                const int line = LineOf(round.Questions[row - 1]);
                EXPECT_LT(line, 20) << "a comment was drawn";
                EXPECT_TRUE(seen.insert(line).second) << "line " << line << " twice";
            }
            // What ibKont does: the round's lines become used.
            for (int index : roundLines.Items)
                if (index != -1) used.Add(index);
        }
        EXPECT_EQ(seen.size(), 20u) << "seed " << seed;
    }
}

TEST(MatchingRound, ANewDrawOfTheSameRoundMayRepeatReplacedLinesButNeverUsedOnes) {
    const std::vector<std::string> lines = Pairs(12);
    TLChSet used(30), roundLines(10);
    for (int i = 0; i < 7; ++i)
        used.Add(i);
    Mt19937Random random(5);
    TMatchingRound round;
    for (int again = 0; again < 20; ++again) {
        round.Draw(lines, 5, used, roundLines, random);
        std::set<int> rows;
        for (int row = 1; row <= 5; ++row)
            rows.insert(LineOf(round.Questions[row - 1]));
        EXPECT_EQ(rows, (std::set<int>{7, 8, 9, 10, 11}));
    }
}

TEST(MatchingRound, TheShuffleIsAPermutationOfTheRoundsAnswers) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Mt19937Random random(seed);
        TLChSet used(30), roundLines(10);
        TMatchingRound round;
        const int size = seed % 2 ? 10 : 5;
        round.Draw(Pairs(25), size, used, roundLines, random);
        EXPECT_EQ(round.RoundSize, size);
        std::multiset<std::string> slots, answers;
        for (int n = 1; n <= size; ++n) {
            slots.insert(round.SlotText(n));
            answers.insert(round.RightAnswer(n));
        }
        EXPECT_EQ(slots, answers);
    }
}

TEST(MatchingRound, ShuffleFollowsThePlaceDrawsAndRedrawsTakenPlaces) {
    // k=1 → place 3; k=2 → 3 taken, 1; k=3 → 1, 3 taken, 2.
    ScriptedRandom random({2, 2, 0, 0, 2, 1}, {});
    EXPECT_EQ(spoj::ShufflePermutation(3, random), (std::vector<int>{2, 3, 1}));
    EXPECT_TRUE(random.Exhausted());

    TMatchingRound round;
    round.RoundSize = 3;
    round.Questions[0] = {"Q1", "A1"};
    round.Questions[1] = {"Q2", "A2"};
    round.Questions[2] = {"Q3", "A3"};
    ScriptedRandom again({2, 2, 0, 0, 2, 1}, {});
    round.ShuffleAnswers(again);
    EXPECT_EQ(round.SlotText(1), "A2");
    EXPECT_EQ(round.SlotText(2), "A3");
    EXPECT_EQ(round.SlotText(3), "A1");
}

// ---------------------------------------------------------------------------
// Exchange and evaluation

TMatchingRound RoundOf(std::vector<TOtazka> questions, std::vector<std::string> slots) {
    TMatchingRound round;
    round.RoundSize = static_cast<int>(questions.size());
    for (std::size_t i = 0; i < questions.size(); ++i) {
        round.Questions[i] = questions[i];
        round.Slots[i] = slots[i];
    }
    return round;
}

TEST(MatchingRound, AnExchangeSwapsExactlyTwoSlotsAndTheSameSlotChangesNothing) {
    TMatchingRound round =
        RoundOf({{"Q1", "A1"}, {"Q2", "A2"}, {"Q3", "A3"}, {"Q4", "A4"}, {"Q5", "A5"}},
                {"A3", "A1", "A2", "A5", "A4"});
    round.Slots[5] = "zbytek"; // a hidden row's leftover
    EXPECT_TRUE(round.Exchange(1, 3));
    EXPECT_EQ(round.Slots[0], "A2");
    EXPECT_EQ(round.Slots[2], "A3");
    EXPECT_EQ(round.Slots[1], "A1");
    EXPECT_TRUE(round.Exchange(4, 4));
    EXPECT_EQ(round.Slots[3], "A5");
    // Slots outside the round take no part.
    EXPECT_FALSE(round.Exchange(2, 6));
    EXPECT_FALSE(round.Exchange(0, 2));
    EXPECT_EQ(round.Slots[1], "A1");
    EXPECT_EQ(round.Slots[5], "zbytek");
}

struct EvaluationCase {
    const char* name;
    std::vector<TOtazka> questions;
    std::vector<std::string> slots;
    std::vector<bool> right;
};

class MatchingEvaluation : public ::testing::TestWithParam<EvaluationCase> {};

TEST_P(MatchingEvaluation, ARowIsRightOnlyWhenItsSlotHoldsItsAnswerExactly) {
    const EvaluationCase& c = GetParam();
    const TMatchingRound round = RoundOf(c.questions, c.slots);
    for (std::size_t row = 1; row <= c.right.size(); ++row)
        EXPECT_EQ(round.RowIsRight(static_cast<int>(row)), c.right[row - 1]) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchingEvaluation,
    ::testing::Values(
        EvaluationCase{
            "AllRight", {{"Q1", "Praha"}, {"Q2", "Brno"}}, {"Praha", "Brno"}, {true, true}},
        EvaluationCase{
            "Swapped", {{"Q1", "Praha"}, {"Q2", "Brno"}}, {"Brno", "Praha"}, {false, false}},
        EvaluationCase{
            "LetterCase", {{"Q1", "Praha"}, {"Q2", "Brno"}}, {"praha", "Brno"}, {false, true}},
        EvaluationCase{"Diacritics", {{"Q1", "Plzeň"}}, {"Plzen"}, {false}},
        EvaluationCase{"Blank", {{"Q1", "Praha"}}, {"Praha "}, {false}},
        EvaluationCase{"SharedAnswerEitherOrder",
                       {{"Q1", "Evropa"}, {"Q2", "Asie"}, {"Q3", "Evropa"}},
                       {"Evropa", "Asie", "Evropa"},
                       {true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Too few pairs

TEST(TooFewPairs, TheMessageCountsInCzech) {
    EXPECT_EQ(spoj::TooFewPairsMessage(0), "Pro toto téma zatím nejsou připraveny žádné dvojice.");
    EXPECT_EQ(spoj::TooFewPairsMessage(1),
              "Pro toto téma je připravena jen 1 dvojice. Spojovačky potřebují nejméně 5 dvojic.");
    EXPECT_EQ(spoj::TooFewPairsMessage(3), "Pro toto téma jsou připraveny jen 3 dvojice. "
                                           "Spojovačky potřebují nejméně 5 dvojic.");
    EXPECT_EQ(spoj::TooFewPairsMessage(14),
              "Pro toto téma je připraveno jen 14 dvojic. Zvol nejvýše 10 příkladů.");
}

} // namespace
