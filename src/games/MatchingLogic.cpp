#include "MatchingLogic.h"

#include "Cp1250.h"
#include "Exception.h"
#include "GameKinds.h"
#include "RowDrawLogic.h"

#include <utility>

namespace spoj {

std::string QuestionFile(const std::string& hdPath, int topicNo) {
    return QuestionFileName(hdPath, topicNo, TGameKind::Matching);
}

bool IsPairLine(std::string_view line) {
    // An empty line has no first character to tell; it is never meant as a pair.
    return !line.empty() && line.front() != '#';
}

TOtazka SplitPairLine(std::string_view line) {
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) return {std::string(), cp1250::ToUtf8(line)};
    return {cp1250::ToUtf8(line.substr(0, comma)), cp1250::ToUtf8(line.substr(comma + 1))};
}

std::size_t CountPairs(const std::vector<std::string>& lines) {
    return CountDrawableLines(lines, IsPairLine);
}

std::string TooFewPairsMessage(std::size_t available) {
    static constexpr TTooFewWords kWords{"dvojice",
                                         "dvojice",
                                         "dvojic",
                                         "je připravena",
                                         "jsou připraveny",
                                         "zatím nejsou připraveny žádné dvojice",
                                         "Spojovačky potřebují nejméně 5 dvojic."};
    return TooFewLinesMessage(kWords, available);
}

std::vector<int> ShufflePermutation(int n, RandomSource& random) {
    std::vector<int> places(static_cast<std::size_t>(n), 0);
    for (int k = 1; k <= n; ++k) {
        int p = random.Next(n);
        while (places[p] != 0)
            p = random.Next(n);
        places[p] = k;
    }
    return places;
}

void TMatchingRound::Draw(std::vector<std::string> lines, int roundSize, const TLChSet& used,
                          TLChSet& roundLines, RandomSource& random) {
    if (roundSize < 1 || roundSize > kRows)
        throw Exception("A round has 1 to 10 rows, not " + std::to_string(roundSize));
    const std::vector<int> drawn =
        DrawRoundLines(lines, roundSize, used, roundLines, random, IsPairLine);
    RoundSize = roundSize;
    for (int k = 0; k < roundSize; ++k)
        // The draw marked the line with a leading "#".
        Questions[k] = SplitPairLine(std::string_view(lines[drawn[k]]).substr(1));
    ShuffleAnswers(random);
}

void TMatchingRound::ShuffleAnswers(RandomSource& random) {
    const std::vector<int> places = ShufflePermutation(RoundSize, random);
    for (int c = 0; c < RoundSize; ++c)
        Slots[c] = Questions[places[c] - 1].Answer;
}

bool TMatchingRound::Exchange(int slotA, int slotB) {
    if (slotA < 1 || slotA > RoundSize || slotB < 1 || slotB > RoundSize) return false;
    std::swap(Slots[slotA - 1], Slots[slotB - 1]);
    return true;
}

bool TMatchingRound::RowIsRight(int row) const {
    return Slots.at(row - 1) == Questions.at(row - 1).Answer;
}

} // namespace spoj
