#pragma once
// Shared by the tests of a pupil's whole road (topic, setup, test, summary,
// results table) on a freshly generated default installation: generating it,
// the places the pupil clicks, and the check of the two files the road writes.
#include "FileBytes.h"
#include "TempFolder.h"
#include "XvfbHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace road {

namespace fs = std::filesystem;

// Screenshots and other leftovers that help a person see what happened.
inline fs::path ArtefactDir() {
    const fs::path dir = fs::path(TARVENA_BINARY_DIR) / "e2e-artefacts";
    fs::create_directories(dir);
    return dir;
}

// Middles of what the pupil clicks, in the 640×480 desktop.
struct Spot {
    int x, y;
};
inline constexpr Spot kTyp1{8 + 150, 140 + 26};
inline constexpr Spot kFirstTopic{333 + 150, 140 + 40}; // topic pictures are 300 wide, 95 high
inline constexpr Spot kKindTest{311 + 76, 248 + 36};
inline constexpr Spot kCount5{134 + 21, 259 + 14};
inline constexpr Spot kName{399 + 96, 419 + 10};
inline constexpr Spot kPokr{526 + 47, 457 + 11};
inline constexpr Spot kKont{273 + 45, 5 + 37};
inline constexpr Spot kToolbarRight{546 + 45, 5 + 37}; // ibZpet, on the topic screen ibKonec
// A point of the topic screen between the group and the topic columns.
inline constexpr Spot kTopicScreenFree{316, 120};
// Answer labels (500×20 at left 64): aimed at their left part, where the text is.
inline Spot AnswerSpot(int slot) {
    return {64 + 60, 224 + 72 * (slot - 1) + 10};
}
// The mark put beside the chosen answer (25×25 at 563, 223 + 72·(slot − 1)).
inline Spot MarkCorner(int slot) {
    return {563, 223 + 72 * (slot - 1)};
}

// The media root and installation folder as the content tool makes them, in a
// private folder (removed at the end), with TARVENA.INI in a private
// configuration folder and a private runtime folder for the one-copy token.
class GeneratedInstallation {
  public:
    GeneratedInstallation() {
        media_ = dir_.str() + "/media/";
        hd_ = dir_.str() + "/hd/";
        // Its progress goes to a file; its complaints to the test's own error output.
        const std::string log = dir_.str() + "/content.log";
        ChildProcess tool({TARVENA_CONTENT, "--media", media_, "--install", hd_}, {{}, log});
        const auto status = tool.Wait(60s);
        made_ = status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
        toolOutput_ = ReadText(log);
        // Paths here are plain ASCII, so the profile's CP1250 is the same bytes.
        dir_.Write("config/tarvena/TARVENA.INI",
                   "[ZEM]\r\nCD=" + media_ + "\r\nHD=" + hd_ + "\r\n");
        const fs::path run = dir_.Mkdir("run");
        ::chmod(run.c_str(), 0700);
    }
    bool Made() const { return made_; }
    const std::string& ToolOutput() const { return toolOutput_; }
    const std::string& Media() const { return media_; } // CD=, with the final '/'
    const std::string& Hd() const { return hd_; }       // HD=, with the final '/'
    std::string ConfigHome() const { return dir_.str() + "/config"; }
    std::string RuntimeDir() const { return dir_.str() + "/run"; }
    // A generated picture on disk (the tool writes both BMP\ and bmp\ as BMP/).
    std::string Picture(const std::string& relative) const { return media_ + relative; }

  private:
    TempFolder dir_;
    std::string media_, hd_, toolOutput_;
    bool made_ = false;
};

// Every file of a folder with its bytes, to see what a run changed.
inline std::map<std::string, std::string> FolderContents(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) out[e.path().filename().string()] = ReadText(e.path());
    return out;
}

// The few Czech letters of the log's fixed texts with their Windows-1250 bytes,
// written out here so that the check does not lean on the program's own codec.
inline const std::vector<std::pair<std::string, char>>& CzechLetters() {
    static const std::vector<std::pair<std::string, char>> letters = {
        {"é", '\xE9'}, {"Č", '\xC8'}, {"č", '\xE8'}, {"ř", '\xF8'}, {"í", '\xED'},
        {"á", '\xE1'}, {"ů", '\xF9'}, {"ě", '\xEC'}, {"Š", '\x8A'}};
    return letters;
}

inline std::string Cp1250(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += utf8[i++];
            continue;
        }
        const std::size_t n = c < 0xE0 ? 2 : 3;
        const std::string letter = utf8.substr(i, n);
        i += n;
        bool known = false;
        for (const auto& [text, byte] : CzechLetters())
            if (text == letter) {
                out += byte;
                known = true;
            }
        if (!known) ADD_FAILURE() << "no CP1250 byte known here for " << letter;
    }
    return out;
}

// Windows-1250 bytes readable in a failure message (other bytes as \xNN).
inline std::string ShowCp1250(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        std::string shown;
        if (static_cast<unsigned char>(c) < 0x80) shown = std::string(1, c);
        for (const auto& [text, byte] : CzechLetters())
            if (byte == c) shown = text;
        if (shown.empty()) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
            shown = hex;
        }
        out += shown;
    }
    return out;
}

inline std::string PadRight(std::string s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}
inline std::string PadLeft(std::string s, std::size_t width) {
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

// The grade that "Znamky.dat" gives for `right` of `right + wrong`: the first of
// its five lines "low|high|..." whose range holds the rounded percentage.
inline std::optional<int> GradeFromZnamky(const std::string& znamky, int right, int wrong) {
    const int percent =
        static_cast<int>(std::nearbyint(100.0 * right / static_cast<double>(right + wrong)));
    std::size_t at = 0;
    for (int grade = 1; grade <= 5 && at < znamky.size(); ++grade) {
        std::size_t end = znamky.find_first_of("\r\n", at);
        if (end == std::string::npos) end = znamky.size();
        const std::string line = znamky.substr(at, end - at);
        at = znamky.find_first_not_of("\r\n", end);
        if (at == std::string::npos) at = znamky.size();
        int low = -1, high = -1;
        if (std::sscanf(line.c_str(), "%d|%d|", &low, &high) == 2 && low <= percent &&
            percent <= high)
            return grade;
    }
    return std::nullopt;
}

// Czech short date and time ("5.1.2026", "9:05") of a moment.
inline std::pair<std::string, std::string> CzechStamp(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char date[32], time[16];
    std::snprintf(date, sizeof date, "%d.%d.%d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
    std::snprintf(time, sizeof time, "%d:%02d", tm.tm_hour, tm.tm_min);
    return {date, time};
}

// The stamps of every minute from a minute before `from` to a minute after `to`:
// the log may name any of them.
inline std::vector<std::pair<std::string, std::string>> StampsAround(std::time_t from,
                                                                     std::time_t to) {
    std::vector<std::pair<std::string, std::string>> out;
    for (std::time_t t = from - 60; t <= to + 60; t += 30) {
        const auto stamp = CzechStamp(t);
        if (out.empty() || out.back() != stamp) out.push_back(stamp);
    }
    return out;
}

struct RoadCounts {
    int right = -1, wrong = -1, grade = -1;
};

// The four log lines of one recorded game of topic 1 by `name` (ASCII), as the
// log's Windows-1250 bytes.
inline std::string LogRecord(const std::string& name, const RoadCounts& counts,
                             const std::string& date, const std::string& time,
                             const std::string& game = " - Test") {
    const std::string n = std::to_string(counts.right + counts.wrong);
    return Cp1250("Jméno: " + PadRight(name, 35) + "   Datum: " + PadLeft(date, 10) +
                  "   Čas: " + PadLeft(time, 5) + "\r\n" + "Hra: Planeta Země" + game + "\r\n" +
                  "Počet příkladů:  " + PadRight(n, 6) +
                  "   Správně:  " + PadRight(std::to_string(counts.right), 6) +
                  "   Špatně:  " + PadRight(std::to_string(counts.wrong), 8) + "   Známka:  " +
                  std::to_string(counts.grade) + "\r\n" + std::string(75, '=') + "\r\n");
}

// Checks what one recorded game of topic 1 by `name` (ASCII) left in the
// installation folder: a one-record table file (the test's "1_a.res" unless
// told) and four log lines naming the game, to the byte. The counts come from
// the table file; the log must agree with them.
inline RoadCounts CheckRoadFiles(const std::string& hd, const std::string& name, int examples,
                                 std::time_t recordedFrom, std::time_t recordedTo,
                                 const std::string& resFile = "1_a.res",
                                 const std::string& game = " - Test") {
    RoadCounts counts;
    const std::string res = ReadText(hd + resFile);
    EXPECT_EQ(res.size(), 34u) << "one record of 34 bytes";
    if (res.size() != 34u) return counts;
    EXPECT_EQ(static_cast<unsigned char>(res[0]), name.size()) << "name length";
    EXPECT_EQ(res.substr(1, name.size()), name);
    // Bytes 1 + length .. 30 carry no meaning.
    counts.right = static_cast<unsigned char>(res[31]);
    counts.wrong = static_cast<unsigned char>(res[32]);
    counts.grade = static_cast<unsigned char>(res[33]);
    EXPECT_EQ(counts.right + counts.wrong, examples);
    const auto grade = GradeFromZnamky(ReadText(hd + "Znamky.dat"), counts.right, counts.wrong);
    EXPECT_TRUE(grade.has_value()) << "Znamky.dat has no range for the result";
    if (grade) {
        EXPECT_EQ(counts.grade, *grade);
    }

    const std::string log = ReadText(hd + "Vysledky.dat");
    auto expected = [&](const std::string& date, const std::string& time) {
        return LogRecord(name, counts, date, time, game);
    };
    bool matched = false;
    for (const auto& [date, time] : StampsAround(recordedFrom, recordedTo))
        matched = matched || log == expected(date, time);
    const auto atRecording = CzechStamp(recordedFrom);
    EXPECT_TRUE(matched) << "Vysledky.dat holds:\n"
                         << ShowCp1250(log) << "\nexpected, for the time of recording:\n"
                         << ShowCp1250(expected(atRecording.first, atRecording.second));
    return counts;
}

} // namespace road
