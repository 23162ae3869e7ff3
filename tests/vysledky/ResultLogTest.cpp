// Reading the result log back for the teacher's overview: records written by
// the results table's own writer come back whole; damaged ones are reported by
// line and skipped; the report and the CSV carry names safely.
#include "ResultLog.h"
#include "Cp1250.h"
#include "Report.h"

#include <gtest/gtest.h>

#include <string>

using namespace vysledky;

namespace {

std::string Record(const std::string& name, int topic, int kind, int right, int wrong, int grade,
                   const std::string& date = "15.12.2026", const std::string& time = "9:05") {
    TResultEntry e;
    e.Right = static_cast<std::uint8_t>(right);
    e.Wrong = static_cast<std::uint8_t>(wrong);
    e.Grade = static_cast<std::uint8_t>(grade);
    return results::LogEntry(name, topic, kind, e, date, time);
}

std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& l : lines)
        text += cp1250::FromUtf8(l) + "\r\n";
    return text;
}

TEST(ResultLog, RecordsOfTheLogWriterComeBackWhole) {
    const std::string longName = "Bohumila Žofie Přemyslovna z Dlouhé Vsi a Kratochvíle"; // > 35
    const std::string log = Record("Eva", 1, 1, 3, 2, 3) +
                            Record("Šárka Žluťoučká", 18, 2, 10, 0, 1, "1.9.2026", "13:45") +
                            Record(longName, 11, 4, 0, 5, 5) +
                            Record("Jan   Datum: X", 7, 3, 15, 5, 2);
    const ParsedLog parsed = ParseLog(log);
    EXPECT_TRUE(parsed.problems.empty()) << parsed.problems[0].what;
    ASSERT_EQ(parsed.games.size(), 4u);

    const LoggedGame& eva = parsed.games[0];
    EXPECT_EQ(eva.line, 1);
    EXPECT_EQ(eva.name, "Eva");
    EXPECT_EQ(eva.date, "15.12.2026");
    EXPECT_EQ(eva.time, "9:05");
    EXPECT_EQ(eva.topic, "Planeta Země");
    EXPECT_EQ(eva.topicNo, 1);
    EXPECT_EQ(eva.gameKind, 1);
    EXPECT_EQ(eva.kindName, "Test");
    EXPECT_EQ(eva.right, 3);
    EXPECT_EQ(eva.wrong, 2);
    EXPECT_EQ(eva.grade, 3);

    const LoggedGame& sarka = parsed.games[1];
    EXPECT_EQ(sarka.line, 5);
    EXPECT_EQ(sarka.name, "Šárka Žluťoučká");
    EXPECT_EQ(sarka.topic, "Kraje a města ČR");
    EXPECT_EQ(sarka.kindName, "Spojovačky");
    EXPECT_EQ(sarka.date, "1.9.2026");
    EXPECT_EQ(sarka.time, "13:45");

    EXPECT_EQ(parsed.games[2].name, longName) << "the log keeps a long name whole";
    EXPECT_EQ(parsed.games[2].gameKind, 4);
    EXPECT_EQ(parsed.games[3].name, "Jan   Datum: X") << "the date is the last one on the line";
    EXPECT_EQ(parsed.games[3].topic, "Asie");
    EXPECT_EQ(parsed.games[3].kindName, "Správnost");
}

TEST(ResultLog, DamagedRecordsAreReportedByLineAndSkipped) {
    const std::string good = Record("Eva", 1, 1, 3, 2, 3);
    const std::string sep(75, '=');
    struct Case {
        const char* what;
        std::string log;
        std::size_t games;
        std::vector<int> lines; // of the problems reported
    };
    const Case cases[] = {
        {"a record cut off after its name line at the end", good + Lines({"Jméno: Petr"}), 1, {5}},
        {"a record cut off inside its count line",
         good +
             Lines({"Jméno: Petr                                   Datum: 15.12.2026   Čas:  "
                    "9:07",
                    "Hra: Asie - Test", "Počet příkladů:  5     "}) +
             good,
         2,
         {7}},
        {"a grade outside 1..5",
         Lines({"Jméno: Petr   Datum: 1.1.2027   Čas: 8:00", "Hra: Asie - Test",
                "Počet příkladů:  5        Správně:  5        Špatně:  0          Známka:  7",
                sep}) +
             good,
         1,
         {3}},
        {"counts that do not add up",
         Lines({"Jméno: Petr   Datum: 1.1.2027   Čas: 8:00", "Hra: Asie - Test",
                "Počet příkladů:  6        Správně:  5        Špatně:  0          Známka:  1",
                sep}),
         0,
         {3}},
        {"an unknown game kind",
         Lines({"Jméno: Petr   Datum: 1.1.2027   Čas: 8:00", "Hra: Asie - Šachy",
                "Počet příkladů:  5        Správně:  5        Špatně:  0          Známka:  1",
                sep}) +
             good,
         1,
         {2}},
        {"a name line without date",
         Lines({"Jméno: Petr", "Hra: Asie - Test", "x", sep}) + good,
         1,
         {1}},
        {"a stray line between records",
         good + Lines({"kočka přeběhla klávesnici"}) + good,
         2,
         {5}},
        {"a missing separator (the game still counts)",
         good.substr(0, good.size() - 77) + good,
         2,
         {4}},
        {"no separator at the very end (the game still counts)",
         good.substr(0, good.size() - 77),
         1,
         {4}},
    };
    for (const Case& c : cases) {
        const ParsedLog parsed = ParseLog(c.log);
        EXPECT_EQ(parsed.games.size(), c.games) << c.what;
        std::vector<int> lines;
        for (const Problem& p : parsed.problems)
            lines.push_back(p.line);
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

TEST(ResultLog, AnEmptyLogHasNoGamesAndNoProblems) {
    for (const std::string log : {"", "\r\n", "\r\n\r\n"}) {
        const ParsedLog parsed = ParseLog(log);
        EXPECT_TRUE(parsed.games.empty());
        EXPECT_TRUE(parsed.problems.empty());
    }
}

TEST(Report, NamesAreEscapedInTheHtmlAndDisarmedInTheCsv) {
    const ParsedLog parsed = ParseLog(Record("<script>alert(1)</script>", 1, 1, 3, 2, 3) +
                                      Record("=HYPERLINK(\"x\")", 1, 1, 5, 0, 1) +
                                      Record("Ondřej \"Ondra\"", 2, 3, 4, 1, 2));
    ASSERT_EQ(parsed.games.size(), 3u);
    Installation inst;
    inst.log = parsed;
    const std::string html = HtmlReport(inst, {"/skola/", "15.12.2026 10:00"});
    EXPECT_EQ(html.find("<script>alert"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);

    const std::string csv = CsvReport(parsed);
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF"
                        "Jméno;Datum;Čas;Téma;Druh;Příkladů;Správně;Špatně;Známka;"
                        "Řádek\r\n",
                        0),
              0u);
    EXPECT_NE(csv.find("\"'=HYPERLINK(\"\"x\"\")\";"), std::string::npos)
        << "a formula is kept as text";
    EXPECT_NE(csv.find("\"Ondřej \"\"Ondra\"\"\";\"15.12.2026\";\"9:05\";\"Globus a mapa\";"
                       "\"Správnost\";5;4;1;2;9\r\n"),
              std::string::npos);
}

TEST(Report, EveryTopicAndKindGetsOneBarPerGrade) {
    const ParsedLog parsed = ParseLog(Record("A", 1, 1, 5, 0, 1) + Record("B", 1, 1, 5, 0, 1) +
                                      Record("C", 1, 1, 0, 5, 5) + Record("A", 3, 2, 3, 2, 3));
    Installation inst;
    inst.log = parsed;
    const std::string html = HtmlReport(inst, {"/skola/", "now"});
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = html.find(what); at != std::string::npos;
             at = html.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("class=\"chart\""), 2u) << "two topic-and-kind rows";
    EXPECT_EQ(count("data-grade=\""), 10u);
    EXPECT_NE(html.find("data-grade=\"1\" data-count=\"2\" style=\"height:100%\""),
              std::string::npos);
    EXPECT_NE(html.find("data-grade=\"5\" data-count=\"1\" style=\"height:50%\""),
              std::string::npos);
    EXPECT_NE(html.find("2,33"), std::string::npos) << "the average grade of topic 1, with a comma";
}

} // namespace
