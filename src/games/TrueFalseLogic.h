#pragma once
// The true/false game without its window: the statements file, the draw of a
// round's statements, the answer states of the rows and the evaluation. The
// screen TwndSpravne shows this state and turns clicks on the toggles into
// answers.
#include "Random.h"
#include "ULChSet.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace spravne {

inline constexpr int kRows = 10;

// One statement of the file (UTF-8 text).
struct TOtazka {
    std::string Statement;
    bool IsTrue = false;
    bool operator==(const TOtazka&) const = default;
};

// A row's answer (one byte, as the values say).
enum TAnswer : std::uint8_t { anNo = 0, anYes = 1, anNone = 2 };

// HdPath + topic + "_c.dat".
std::string QuestionFile(const std::string& hdPath, int topicNo);

// A line the draw may pick: its first character is a decimal digit. Comments,
// empty lines and lines without a truth digit are never drawn.
bool IsStatementLine(std::string_view line);

// A statement line (CP1250 bytes): digit "1" is true, any other digit false;
// the second character separates and is skipped whatever it is; the rest is
// the text, untrimmed.
TOtazka ParseStatementLine(std::string_view line);

// Number of different statement lines (what a game can draw without repeating).
std::size_t CountStatements(const std::vector<std::string>& lines);

// The setup screen's message for a topic with too few statements.
std::string TooFewStatementsMessage(std::size_t available);

// The next answer after a click: yes after no answer or after no, no after yes.
TAnswer Toggled(TAnswer state);

// A row is right when answered and the answer agrees with the statement's truth.
bool IsRight(TAnswer state, bool isTrue);

// One round: statements 1..RoundSize and the answers of their rows. Rows are
// numbered from 1.
class TTrueFalseRound {
  public:
    int RoundSize = kRows;
    std::array<TOtazka, kRows> Statements{};
    std::array<TAnswer, kRows> Answers{};

    TTrueFalseRound() { Answers.fill(anNone); }

    // Draws the round's statements from the file's lines (see DrawRoundLines)
    // and leaves every row unanswered.
    void Draw(std::vector<std::string> lines, int roundSize, const TLChSet& used,
              TLChSet& roundLines, RandomSource& random);
    // A click on the row's toggle; returns the new state.
    TAnswer Toggle(int row);
    void ResetAnswer(int row) { Answers.at(row - 1) = anNone; }
    bool RowIsRight(int row) const;
    const TOtazka& Statement(int row) const { return Statements.at(row - 1); }
    TAnswer Answer(int row) const { return Answers.at(row - 1); }
};

} // namespace spravne
