#include "TrueFalseLogic.h"

#include "Cp1250.h"
#include "Exception.h"
#include "GameKinds.h"
#include "RowDrawLogic.h"

namespace spravne {

std::string QuestionFile(const std::string& hdPath, int topicNo) {
    return QuestionFileName(hdPath, topicNo, TGameKind::TrueFalse);
}

bool IsStatementLine(std::string_view line) {
    return !line.empty() && line.front() >= '0' && line.front() <= '9';
}

TOtazka ParseStatementLine(std::string_view line) {
    if (!IsStatementLine(line))
        throw Exception("Not a statement line: no truth digit at its start");
    TOtazka q;
    q.IsTrue = line.front() == '1';
    q.Statement = line.size() > 2 ? cp1250::ToUtf8(line.substr(2)) : std::string();
    return q;
}

std::size_t CountStatements(const std::vector<std::string>& lines) {
    return CountDrawableLines(lines, IsStatementLine);
}

std::string TooFewStatementsMessage(std::size_t available) {
    static constexpr TTooFewWords kWords{"tvrzení",
                                         "tvrzení",
                                         "tvrzení",
                                         "je připraveno",
                                         "jsou připravena",
                                         "zatím nejsou připravena žádná tvrzení",
                                         "Hra potřebuje nejméně 5 tvrzení."};
    return TooFewLinesMessage(kWords, available);
}

TAnswer Toggled(TAnswer state) {
    return state == anYes ? anNo : anYes;
}

bool IsRight(TAnswer state, bool isTrue) {
    if (state == anNone) return false;
    return (state == anYes) == isTrue;
}

void TTrueFalseRound::Draw(std::vector<std::string> lines, int roundSize, const TLChSet& used,
                           TLChSet& roundLines, RandomSource& random) {
    if (roundSize < 1 || roundSize > kRows)
        throw Exception("A round has 1 to 10 rows, not " + std::to_string(roundSize));
    const std::vector<int> drawn =
        DrawRoundLines(lines, roundSize, used, roundLines, random, IsStatementLine);
    RoundSize = roundSize;
    for (int k = 0; k < roundSize; ++k) {
        // The draw marked the line with a leading "#".
        Statements[k] = ParseStatementLine(std::string_view(lines[drawn[k]]).substr(1));
        Answers[k] = anNone;
    }
}

TAnswer TTrueFalseRound::Toggle(int row) {
    TAnswer& state = Answers.at(row - 1);
    state = Toggled(state);
    return state;
}

bool TTrueFalseRound::RowIsRight(int row) const {
    return IsRight(Answers.at(row - 1), Statements.at(row - 1).IsTrue);
}

} // namespace spravne
