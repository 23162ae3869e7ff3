#include "ResultLog.h"

#include "Cp1250.h"
#include "Exception.h"
#include "Files.h"
#include "GameKinds.h"
#include "Paths.h"
#include "TextLines.h"

#include <charconv>

namespace vysledky {

namespace {

// A school year of a whole school stays far below this; a larger file is not a log.
constexpr std::size_t kMaxLog = 256u << 20;

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    return s;
}

// A decimal number 0..255 with blanks around it: the log's counts are bytes.
bool ParseCount(std::string_view text, int& value) {
    text = TrimLeft(TrimRight(text));
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0 && value <= 510;
}

// Line 1: "Jméno: " name padded to 35, "   Datum: " date, "   Čas: " time.
bool ParseNameLine(std::string_view line, LoggedGame& game, std::string& why) {
    constexpr std::string_view kName = "Jméno: ", kDate = "   Datum: ", kTime = "   Čas: ";
    if (!StartsWith(line, kName)) {
        why = "chybí „Jméno:“";
        return false;
    }
    // The name may hold anything; the date and time come last.
    const std::size_t date = line.rfind(kDate);
    const std::size_t time = line.rfind(kTime);
    if (date == std::string_view::npos || date < kName.size() || time == std::string_view::npos ||
        time < date + kDate.size()) {
        why = "chybí datum nebo čas";
        return false;
    }
    game.name = std::string(TrimRight(line.substr(kName.size(), date - kName.size())));
    game.date = std::string(TrimLeft(line.substr(date + kDate.size(), time - date - kDate.size())));
    game.time = std::string(TrimLeft(line.substr(time + kTime.size())));
    if (game.name.empty() || game.date.empty() || game.time.empty()) {
        why = "prázdné jméno, datum nebo čas";
        return false;
    }
    return true;
}

// Line 2: "Hra: " title + " - " kind.
bool ParseGameLine(std::string_view line, LoggedGame& game, std::string& why) {
    constexpr std::string_view kGame = "Hra: ";
    if (!StartsWith(line, kGame)) {
        why = "chybí „Hra:“";
        return false;
    }
    const std::string_view text = line.substr(kGame.size());
    for (const TGameKindInfo& info : GameKinds()) {
        const std::string suffix = results::GameKindSuffix(Number(info.Kind));
        if (text.size() <= suffix.size() ||
            text.substr(text.size() - suffix.size()) != std::string_view(suffix))
            continue;
        game.game = std::string(text);
        game.topic = std::string(text.substr(0, text.size() - suffix.size()));
        game.gameKind = Number(info.Kind);
        game.kindName = info.Name;
        for (int n = 1; n <= 18; ++n)
            if (results::TopicTitle(n) == game.topic) game.topicNo = n;
        return true;
    }
    why = "neznámý druh hry";
    return false;
}

// Line 3: "Počet příkladů:  " n "   Správně:  " r "   Špatně:  " w "   Známka:  " g.
bool ParseCountLine(std::string_view line, LoggedGame& game, std::string& why) {
    constexpr std::string_view kCount = "Počet příkladů:  ", kRight = "   Správně:  ",
                               kWrong = "   Špatně:  ", kGrade = "   Známka:  ";
    const std::size_t right = line.find(kRight), wrong = line.find(kWrong),
                      grade = line.find(kGrade);
    if (!StartsWith(line, kCount) || right == std::string_view::npos ||
        wrong == std::string_view::npos || grade == std::string_view::npos || right > wrong ||
        wrong > grade) {
        why = "chybí počty nebo známka";
        return false;
    }
    int count = 0;
    if (!ParseCount(line.substr(kCount.size(), right - kCount.size()), count) ||
        !ParseCount(line.substr(right + kRight.size(), wrong - right - kRight.size()),
                    game.right) ||
        !ParseCount(line.substr(wrong + kWrong.size(), grade - wrong - kWrong.size()),
                    game.wrong) ||
        !ParseCount(line.substr(grade + kGrade.size()), game.grade)) {
        why = "počet nebo známka není číslo";
        return false;
    }
    if (game.right > 255 || game.wrong > 255 || count != game.right + game.wrong) {
        why = "počet příkladů nesouhlasí se správnými a špatnými";
        return false;
    }
    if (game.grade < 1 || game.grade > 5) {
        why = "známka není 1 až 5";
        return false;
    }
    return true;
}

bool IsSeparator(std::string_view line) {
    return line == std::string(75, '=');
}

} // namespace

ParsedLog ParseLog(std::string_view bytes) {
    ParsedLog log;
    std::vector<std::string> lines = SplitLines(bytes);
    for (std::string& l : lines)
        l = cp1250::ToUtf8(l);
    auto problem = [&](std::size_t index, const std::string& what) {
        log.problems.push_back({"", static_cast<int>(index + 1), what});
    };
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string& first = lines[i];
        if (first.empty()) {
            ++i; // a blank line a hand-edit left: nothing to lose
            continue;
        }
        LoggedGame game;
        game.line = static_cast<int>(i + 1);
        std::string why;
        if (!StartsWith(first, "Jméno: ")) {
            problem(i, IsSeparator(first) ? "oddělovač bez záznamu" : "řádek mimo záznam");
            ++i;
            continue;
        }
        const std::size_t start = i;
        // The rest of a skipped record goes with it, up to its separator or
        // the next record.
        auto skipRest = [&](std::size_t used) {
            while (start + used < lines.size() && used < 4 &&
                   !StartsWith(lines[start + used], "Jméno: ")) {
                const bool separator = IsSeparator(lines[start + used]);
                ++used;
                if (separator) break;
            }
            return start + used;
        };
        if (!ParseNameLine(first, game, why)) {
            problem(i, "záznam přeskočen: " + why);
            i = skipRest(1);
            continue;
        }
        // The record's other lines; a new "Jméno:" line ends a cut-off record.
        bool whole = true;
        auto next = [&](std::size_t k) -> const std::string* {
            if (start + k >= lines.size()) return nullptr;
            const std::string& l = lines[start + k];
            return StartsWith(l, "Jméno: ") ? nullptr : &l;
        };
        std::size_t used = 1;
        const std::string* gameLine = next(1);
        const std::string* countLine = gameLine ? next(2) : nullptr;
        if (!gameLine || !countLine) {
            problem(start, "záznam přeskočen: je neúplný");
            whole = false;
            used = gameLine ? 2 : 1;
        } else if (!ParseGameLine(*gameLine, game, why)) {
            problem(start + 1, "záznam přeskočen: " + why);
            whole = false;
            used = 3;
        } else if (!ParseCountLine(*countLine, game, why)) {
            problem(start + 2, "záznam přeskočen: " + why);
            whole = false;
            used = 3;
        } else {
            used = 3;
        }
        if (whole) {
            // The data lines are intact: the game counts even when the
            // separator after it is damaged or missing, which is reported.
            log.games.push_back(std::move(game));
            if (start + 3 < lines.size()) {
                const std::string& separator = lines[start + 3];
                if (IsSeparator(separator)) {
                    used = 4;
                } else if (StartsWith(separator, "Jméno: ")) {
                    problem(start + 3, "chybí oddělovač „====“ (hra započtena)");
                } else {
                    problem(start + 3, "poškozený oddělovač přeskočen (hra započtena)");
                    used = 4;
                }
            } else {
                problem(start + 3, "chybí oddělovač na konci souboru (hra započtena)");
            }
        }
        i = whole ? start + used : skipRest(used);
    }
    return log;
}

Installation ReadInstallation(const std::string& hdPath) {
    Installation inst;
    inst.folder = hdPath;
    const std::vector<std::uint8_t> bytes = files::ReadAll(hdPath + "Vysledky.dat", kMaxLog);
    inst.log =
        ParseLog(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    for (int topic = 1; topic <= 18; ++topic) {
        for (const TGameKindInfo& info : GameKinds()) {
            const int kind = Number(info.Kind);
            const std::string file = results::ResultsFileName(hdPath, topic, kind);
            if (!paths::FileExists(file)) continue;
            const std::string shown = file.substr(hdPath.size());
            std::vector<std::uint8_t> table;
            try {
                table = files::ReadAll(file, files::MaxSmallFile);
            } catch (const Exception& e) {
                inst.log.problems.push_back({shown, 0, "nelze přečíst"});
                continue;
            }
            if (table.size() % results::RecordSize != 0)
                inst.log.problems.push_back({shown, 0, "poslední záznam je neúplný a je vynechán"});
            TopTable top{topic, kind, results::ParseEntries(table)};
            if (top.entries.size() > results::TableSize) top.entries.resize(results::TableSize);
            if (!top.entries.empty()) inst.tables.push_back(std::move(top));
        }
    }
    return inst;
}

} // namespace vysledky
