#pragma once
// The teacher's overview of an installation folder: one self-contained HTML
// page (every game per pupil, count, average and grade distribution per topic
// and kind, the top-ten tables, the skipped log lines; tables sort on a click
// of a column header; printable) and a CSV of every game for a spreadsheet.
#include "ResultLog.h"

#include <string>

namespace vysledky {

struct ReportInfo {
    std::string source;    // the installation folder, as shown
    std::string generated; // date and time of the report, as shown
};

std::string HtmlReport(const Installation& inst, const ReportInfo& info);

// UTF-8 with a byte order mark (so spreadsheets take it as UTF-8), ';' between
// fields as Czech spreadsheets expect, CR LF line ends, one line per game.
std::string CsvReport(const ParsedLog& log);

// HTML text with &, <, >, " and ' escaped.
std::string EscapeHtml(std::string_view text);

} // namespace vysledky
