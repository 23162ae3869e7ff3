// The true/false game's logic.
#include "TrueFalseLogic.h"

#include "ScriptedRandom.h"

#include "Cp1250.h"
#include "Exception.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

using spravne::anNo;
using spravne::anNone;
using spravne::anYes;
using spravne::TOtazka;
using spravne::TTrueFalseRound;

namespace {

// ---------------------------------------------------------------------------
// Statement lines

struct LineCase {
    const char* line;
    std::optional<TOtazka> statement; // nothing: never drawn
};

class StatementLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(StatementLines, TheTruthDigitComesFirstAndTheSecondCharacterIsNeverText) {
    const LineCase& c = GetParam();
    const std::string bytes = cp1250::FromUtf8(c.line);
    ASSERT_EQ(spravne::IsStatementLine(bytes), c.statement.has_value());
    if (c.statement) {
        EXPECT_EQ(spravne::ParseStatementLine(bytes), *c.statement);
    } else {
        EXPECT_THROW(spravne::ParseStatementLine(bytes), Exception);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StatementLines,
    ::testing::Values(LineCase{"1 Praha je hlavní město.", TOtazka{"Praha je hlavní město.", true}},
                      LineCase{"0 Brno leží u moře.", TOtazka{"Brno leží u moře.", false}},
                      LineCase{"2 Dvojka je nepravda.", TOtazka{"Dvojka je nepravda.", false}},
                      LineCase{"9 Devítka taky.", TOtazka{"Devítka taky.", false}},
                      LineCase{"1xOddělovač se nečte.", TOtazka{"Oddělovač se nečte.", true}},
                      LineCase{"1,Čárka taky ne.", TOtazka{"Čárka taky ne.", true}},
                      LineCase{"0  dvě mezery ", TOtazka{" dvě mezery ", false}},
                      LineCase{"1 ", TOtazka{"", true}}, LineCase{"1", TOtazka{"", true}},
                      LineCase{"#1 komentář", std::nullopt}, LineCase{"", std::nullopt},
                      LineCase{"x", std::nullopt}, LineCase{" 1 mezera napřed", std::nullopt},
                      LineCase{"Pravda bez číslice", std::nullopt}));

TEST(StatementLines, CountingTakesDifferentDrawableLinesOnly) {
    EXPECT_EQ(spravne::CountStatements({"1 a", "0 b", "1 a", "# c", "", "d", "0 a"}), 3u);
}

// ---------------------------------------------------------------------------
// Answers

TEST(TrueFalseAnswers, ClicksGoYesNoYesFromUnanswered) {
    TTrueFalseRound round;
    EXPECT_EQ(round.Answer(4), anNone);
    EXPECT_EQ(round.Toggle(4), anYes);
    EXPECT_EQ(round.Toggle(4), anNo);
    EXPECT_EQ(round.Toggle(4), anYes);
    EXPECT_EQ(round.Toggle(4), anNo);
    round.ResetAnswer(4);
    EXPECT_EQ(round.Answer(4), anNone);
    EXPECT_EQ(round.Toggle(4), anYes);
    EXPECT_EQ(round.Answer(3), anNone); // other rows untouched
}

TEST(TrueFalseAnswers, UnansweredIsWrongAndAnAnswerIsRightWhenItAgreesWithTheTruth) {
    struct Case {
        spravne::TAnswer state;
        bool isTrue;
        bool right;
    };
    for (const Case& c :
         {Case{anNone, true, false}, Case{anNone, false, false}, Case{anYes, true, true},
          Case{anYes, false, false}, Case{anNo, false, true}, Case{anNo, true, false}}) {
        EXPECT_EQ(spravne::IsRight(c.state, c.isTrue), c.right)
            << int(c.state) << " for " << c.isTrue;
        TTrueFalseRound round;
        round.Statements[0].IsTrue = c.isTrue;
        round.Answers[0] = c.state;
        EXPECT_EQ(round.RowIsRight(1), c.right);
    }
}

// ---------------------------------------------------------------------------
// The draw

std::vector<std::string> Statements(int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i)
        lines.push_back(std::to_string(i % 2) + " S" + std::to_string(i));
    return lines;
}

TEST(TrueFalseRound, DrawsStatementsWithTheirTruthAndLeavesEveryRowUnanswered) {
    const std::vector<std::string> lines = {"# téma", "1 A", "", "x bez číslice", "0 B", "7 C"};
    TLChSet used(30), roundLines(10);
    // 0 comment, 2 empty, 3 no digit, 5, 1, 5 again (drawn already), 4.
    ScriptedRandom random({0, 2, 3, 5, 1, 5, 4}, {});
    TTrueFalseRound round;
    round.Answers[1] = anYes; // left from an earlier round
    round.Draw(lines, 3, used, roundLines, random);
    EXPECT_TRUE(random.Exhausted());
    EXPECT_EQ(round.RoundSize, 3);
    EXPECT_EQ(round.Statement(1), (TOtazka{"C", false}));
    EXPECT_EQ(round.Statement(2), (TOtazka{"A", true}));
    EXPECT_EQ(round.Statement(3), (TOtazka{"B", false}));
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(round.Answer(row), anNone);
    EXPECT_EQ(roundLines.Items[0], 5);
    EXPECT_EQ(roundLines.Items[1], 1);
    EXPECT_EQ(roundLines.Items[2], 4);
}

TEST(TrueFalseRound, TwentyExamplesNeverRepeatALineOfTheFirstEvaluatedRound) {
    std::vector<std::string> lines = Statements(24);
    lines.insert(lines.begin() + 5, {"#0 komentář", "", "bez číslice"});
    for (std::uint32_t seed : {3u, 9u, 77u}) {
        Mt19937Random random(seed);
        TLChSet used(30), roundLines(10);
        TTrueFalseRound round;
        round.Draw(lines, 10, used, roundLines, random);
        std::set<std::string> first;
        for (int row = 1; row <= 10; ++row)
            first.insert(round.Statement(row).Statement);
        EXPECT_EQ(first.size(), 10u);
        for (int index : roundLines.Items)
            used.Add(index);
        round.Draw(lines, 10, used, roundLines, random);
        for (int row = 1; row <= 10; ++row) {
            const std::string& s = round.Statement(row).Statement;
            EXPECT_EQ(s[0], 'S') << "a line that is no statement was drawn";
            EXPECT_EQ(first.count(s), 0u) << s << " again";
        }
    }
}

TEST(TrueFalseRound, AFileTooShortForTheRoundIsAnErrorNotAnEndlessDraw) {
    TLChSet used(30), roundLines(10);
    ScriptedRandom random;
    TTrueFalseRound round;
    EXPECT_THROW(round.Draw({"1 a", "0 b", "x", "#1 c"}, 5, used, roundLines, random), Exception);
    EXPECT_TRUE(random.Calls().empty());
}

TEST(TooFewStatements, TheMessageCountsInCzech) {
    EXPECT_EQ(spravne::TooFewStatementsMessage(0),
              "Pro toto téma zatím nejsou připravena žádná tvrzení.");
    EXPECT_EQ(spravne::TooFewStatementsMessage(1),
              "Pro toto téma je připraveno jen 1 tvrzení. Hra potřebuje nejméně 5 tvrzení.");
    EXPECT_EQ(spravne::TooFewStatementsMessage(4),
              "Pro toto téma jsou připravena jen 4 tvrzení. Hra potřebuje nejméně 5 tvrzení.");
    EXPECT_EQ(spravne::TooFewStatementsMessage(19),
              "Pro toto téma je připraveno jen 19 tvrzení. Zvol nejvýše 15 příkladů.");
}

} // namespace
