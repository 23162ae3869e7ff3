#pragma once
// The matching game without its window: the pairs file, the draw of a round's
// questions, the shuffled answer slots beside them, the exchange of two slots
// and the evaluation. The screen TwndSpoj shows this state and turns drags into
// exchanges.
#include "Random.h"
#include "ULChSet.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace spoj {

inline constexpr int kRows = 10;

// One pair of the file (UTF-8).
struct TOtazka {
    std::string Question;
    std::string Answer;
    bool operator==(const TOtazka&) const = default;
};

// HdPath + topic + "_b.dat".
std::string QuestionFile(const std::string& hdPath, int topicNo);

// A line the draw may pick: neither a comment ("#" first) nor empty.
bool IsPairLine(std::string_view line);

// Splits a pair line (CP1250 bytes) at its first comma: the question before it,
// the answer after it (further commas included), nothing trimmed. A line
// without a comma is all answer, with an empty question.
TOtazka SplitPairLine(std::string_view line);

// Number of different pair lines (what a game can draw without repeating).
std::size_t CountPairs(const std::vector<std::string>& lines);

// The setup screen's message for a topic with too few pairs.
std::string TooFewPairsMessage(std::size_t available);

// The shuffle: for k = 1..n a place drawn from 1..n, again while it is taken;
// place c then holds k. Returns the question number of each place (index c - 1).
std::vector<int> ShufflePermutation(int n, RandomSource& random);

// One round: questions 1..RoundSize and the answers standing in slots 1..RoundSize
// (slot n beside question n). Rows are numbered from 1.
class TMatchingRound {
  public:
    int RoundSize = kRows;
    std::array<TOtazka, kRows> Questions{};
    std::array<std::string, kRows> Slots{};

    // Draws the round's pairs from the file's lines (see DrawRoundLines: RoundLines
    // gets the line numbers; lines in `used` are never drawn), then shuffles.
    void Draw(std::vector<std::string> lines, int roundSize, const TLChSet& used,
              TLChSet& roundLines, RandomSource& random);
    // Puts the round's answers into the slots in a random order.
    void ShuffleAnswers(RandomSource& random);
    // Swaps the answers of two slots of the round; false (nothing changes) for a
    // slot outside 1..RoundSize.
    bool Exchange(int slotA, int slotB);
    // The row holds its question's answer, character for character.
    bool RowIsRight(int row) const;
    const std::string& Question(int row) const { return Questions.at(row - 1).Question; }
    const std::string& RightAnswer(int row) const { return Questions.at(row - 1).Answer; }
    const std::string& SlotText(int slot) const { return Slots.at(slot - 1); }
};

} // namespace spoj
