#pragma once
// Reading back the result log "Vysledky.dat" (four lines per game, as the
// results table writes them) and the result tables of an installation folder,
// for the teacher's overview. A damaged record is reported with its line
// number and skipped; nothing is guessed.
#include "ResultsLogic.h"

#include <string>
#include <string_view>
#include <vector>

namespace vysledky {

struct LoggedGame {
    int line = 0;     // of the record's first line, counted from 1
    std::string name; // as the log writes it (UTF-8), without its padding
    std::string date; // the short date and time as written
    std::string time;
    std::string game;     // the topic title and kind as written after "Hra: "
    std::string topic;    // the title alone
    int topicNo = 0;      // 1..18; 0 for a title this program does not know
    int gameKind = 0;     // 1..4
    std::string kindName; // "Test", "Spojovačky", …
    int right = 0;
    int wrong = 0;
    int grade = 0; // 1..5
};

struct Problem {
    std::string file; // empty: the log
    int line = 0;     // 0: the whole file
    std::string what; // in Czech, for the teacher
};

struct ParsedLog {
    std::vector<LoggedGame> games;
    std::vector<Problem> problems;
};

// Parses the log's CP1250 bytes.
ParsedLog ParseLog(std::string_view bytes);

// One result table of the installation folder.
struct TopTable {
    int topicNo = 0;
    int gameKind = 0;
    std::vector<TResultEntry> entries; // best first, at most ten
};

struct Installation {
    std::string folder; // the installation folder, ending in a separator
    ParsedLog log;
    std::vector<TopTable> tables; // those with entries, by topic then kind
};

// Reads hdPath + "Vysledky.dat" and every result table there. Throws
// Exception when the log cannot be read; an unreadable or damaged table is a
// problem of the result, not a failure.
Installation ReadInstallation(const std::string& hdPath);

} // namespace vysledky
