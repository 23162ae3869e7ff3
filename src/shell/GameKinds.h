#pragma once
// The game kinds and everything that differs between them, in one table. The
// program and the content tool both read it, so a file name, a caption or a
// preview written here is the same on both sides. A new kind is a new row, its
// screen and its logic.
#include <cstdint>
#include <span>
#include <string>

// The values are the shared GameKind byte the screens pass around.
enum class TGameKind : std::uint8_t {
    Test = 1,
    Matching = 2,
    TrueFalse = 3,
    Pictures = 4,
};

inline constexpr int kGameKindCount = 4;

// The screens the results table returns to when it is left (its ReturnTo).
enum ReturnCode : std::uint16_t {
    rtTest = 1,
    rtSpoj = 2,
    rtSpravne = 3,
    rtObrazky = 4,
    rtTestSummary = 5, // the test summary screen in use
    rtSetup = 100,
};

struct TGameKindInfo {
    TGameKind Kind;
    // Installed question file: TopicNo + "_" + letter + ".dat"; 0 for the
    // picture tasks, which read their own list of task files.
    char QuestionLetter;
    // Result table: TopicNo + "_" + letter + ".res".
    char ResultLetter;
    const char* Caption;     // the game screen's window caption
    const char* Name;        // in the log ("Hra: <topic> - <Name>") and on the artwork
    const char* PrintExport; // the print library's export; nullptr: cannot be printed
    const char* Preview;     // the setup screen's preview picture, under CdPath
    int PreviewLeft, PreviewTop;
    const char* TitlePicture; // the game screen's title strip: + TopicNo + ".bmp"
    std::uint16_t ReturnTo;   // the game screen's code for the results table
};

// Every kind, in the order of their numbers.
std::span<const TGameKindInfo> GameKinds();
// The row of a kind.
const TGameKindInfo& GameKindInfo(TGameKind kind);
// The row of a GameKind byte; nullptr for a number that names no kind.
const TGameKindInfo* FindGameKind(int number);

inline constexpr int Number(TGameKind kind) {
    return static_cast<int>(kind);
}

// HdPath + TopicNo in decimal + "_a.dat" … "_c.dat": the kind's question file.
// Throws for the picture tasks, which have no single question file.
std::string QuestionFileName(const std::string& hdPath, int topicNo, TGameKind kind);
