#pragma once
// The question files of the installation. Human-written UTF-8 sources in
// content/questions (N_a.txt test questions, N_b.txt matching pairs, N_c.txt
// true/false statements) become the scrambled CP1250 files N_a.dat, N_b.dat and
// N_c.dat that the games read from the installation folder.
//
// Source layout, beyond what the games read:
//  - lines end in LF or CR LF; a UTF-8 byte order mark at the start is skipped;
//  - a line whose first character is "#" is a comment and a line holding only
//    blanks separates; neither reaches the installed file (in a test source they
//    may stand only between questions);
//  - texts neither begin nor end with a blank and hold no control characters;
//  - the truth digit of a statement is 1 or 0, followed by one space.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class QuestionKind {
    Test,     // N_a: groups of four lines (question, right answer, two wrong answers)
    Matching, // N_b: "question,answer"
    TrueFalse // N_c: truth digit, separator, statement
};

// The longest game asks 20 questions and draws them without repetition.
inline constexpr int kMinQuestions = 20;

// Checks one source text. On success `lines` holds the lines of the installed
// file (UTF-8) and `count` the number of questions, pairs or statements. On a
// fault returns false with error = "<name>:<line>: <reason>".
bool ParseQuestionSource(QuestionKind kind, std::string_view utf8Text, const std::string& name,
                         std::vector<std::string>& lines, int& count, std::string& error);

// The bytes of an installed file: every line in CP1250 ending in CR LF, every
// byte combined with the scrambling key.
std::string EncodeQuestionFile(const std::vector<std::string>& lines);

// Reads installed bytes back as the games do (unscrambled, split into lines)
// and decodes the lines to UTF-8.
std::vector<std::string> DecodeQuestionFile(std::string_view fileBytes);

// Converts contentDir/questions/N_{a,b,c}.txt, for every N present, into
// installDir/N_{a,b,c}.dat. Every source is checked before anything is written;
// a file whose bytes would not change is left untouched. `progress` is told
// about each file. Returns the number of files written (0 when all were up to
// date), or -1 with error = "<file>:<line>: <reason>" (or "<file>: <reason>").
int BuildQuestionFiles(const std::filesystem::path& contentDir,
                       const std::filesystem::path& installDir,
                       const std::function<void(const std::string&)>& progress, std::string& error);
