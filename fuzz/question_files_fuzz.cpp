// Question files of the test and the two row games, unscrambled, as the games
// read them: nothing may crash, and what the draw may pick splits back into the
// line it came from.
#include "Cp1250.h"
#include "FuzzSupport.h"
#include "MatchingLogic.h"
#include "Random.h"
#include "TestLogic.h"
#include "TextLines.h"
#include "TrueFalseLogic.h"

#include <exception>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Mt19937Random random(static_cast<std::uint32_t>(size));
    try {
        (void)ParseQuestions(text, random);
    } catch (const std::exception&) {
        // A damaged test file is an error the program reports, not a crash.
    }
    const std::vector<std::string> lines = SplitLines(text);
    std::size_t pairs = 0, statements = 0;
    for (const std::string& line : lines) {
        if (spoj::IsPairLine(line)) {
            ++pairs;
            const spoj::TOtazka pair = spoj::SplitPairLine(line);
            if (line.find(',') != std::string::npos)
                FUZZ_CHECK(cp1250::FromUtf8(pair.Question) + "," + cp1250::FromUtf8(pair.Answer) ==
                           line);
            else
                FUZZ_CHECK(pair.Question.empty() && cp1250::FromUtf8(pair.Answer) == line);
        }
        if (spravne::IsStatementLine(line)) {
            ++statements;
            const spravne::TOtazka s = spravne::ParseStatementLine(line);
            FUZZ_CHECK(s.IsTrue == (line[0] == '1'));
            FUZZ_CHECK(cp1250::FromUtf8(s.Statement) == (line.size() > 2 ? line.substr(2) : ""));
        }
    }
    FUZZ_CHECK(spoj::CountPairs(lines) <= pairs);
    FUZZ_CHECK(spravne::CountStatements(lines) <= statements);
    return 0;
}
