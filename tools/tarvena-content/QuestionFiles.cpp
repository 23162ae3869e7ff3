#include "QuestionFiles.h"

#include "Cp1250.h"
#include "GameKinds.h"
#include "ScrambleKey.h"
#include "TextLines.h"
#include "TopicGroups.h"

#include <hunspell.hxx>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Longest texts, in characters, that still read well in their places on screen:
// a test question wraps over two lines of 593 pixels; test answers (500 pixels)
// and statements (517 pixels) shrink their font to fit, so these limits only
// keep them legible; matching texts stand in 230-pixel labels that neither wrap
// nor shrink.
constexpr std::size_t kMaxTestQuestion = 140;
constexpr std::size_t kMaxTestAnswer = 80;
constexpr std::size_t kMaxMatchingText = 28;
constexpr std::size_t kMaxStatement = 90;

struct SourceLine {
    int number; // 1-based, as an editor shows it
    std::string text;
};

class Fault {
  public:
    Fault(const std::string& name, std::string& error) : name_(name), error_(error) {}
    bool operator()(int line, const std::string& reason) {
        error_ = name_ + ":" + std::to_string(line) + ": " + reason;
        return false;
    }

  private:
    const std::string& name_;
    std::string& error_;
};

std::string CodePointName(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

// Splits at LF (a CR before it belongs to the line end) and checks that every
// line is valid UTF-8. Returns the line number of the first bad line, or 0.
int SplitSource(std::string_view text, std::vector<SourceLine>& lines) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number;
        if (utf8::Encode(utf8::Decode(line)) != line) return number;
        lines.push_back({number, std::string(line)});
    }
    return 0;
}

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\u00A0';
}

bool IsBlankLine(std::string_view line) {
    for (char32_t c : utf8::Decode(line))
        if (!IsBlank(c)) return false;
    return true;
}

bool IsComment(std::string_view line) {
    return !line.empty() && line.front() == '#';
}

// Why the characters of a kept line cannot go into an installed file, or empty.
std::string CharacterFault(std::string_view line) {
    for (char32_t c : utf8::Decode(line)) {
        if (c == U'\t') return "tab character (use spaces)";
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return "control character " + CodePointName(c);
        if (!cp1250::CanHold(c))
            return "character \"" + utf8::Encode(c) + "\" (" + CodePointName(c) +
                   ") cannot be written in code page 1250";
    }
    return {};
}

// Why a text shown to the pupil is unusable, or empty.
std::string TextFault(std::string_view text, const char* what, std::size_t maxLength) {
    std::u32string chars = utf8::Decode(text);
    if (chars.empty()) return std::string("empty ") + what;
    if (IsBlank(chars.front()) || IsBlank(chars.back()))
        return std::string(what) + " begins or ends with a blank";
    if (chars.size() > maxLength)
        return std::string(what) + " is " + std::to_string(chars.size()) +
               " characters long; at most " + std::to_string(maxLength) + " fit on screen";
    return {};
}

// Remembers texts that must not repeat; returns the line of an earlier equal text.
class Seen {
  public:
    std::optional<int> Add(const std::string& text, int line) {
        auto [it, added] = first_.emplace(text, line);
        if (added) return std::nullopt;
        return it->second;
    }

  private:
    std::map<std::string, int> first_;
};

// ---- Checks beyond the format ----------------------------------------------

bool IsLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// Lower case for the letters code page 1250 holds.
char32_t Lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    return c;
}

// A text reduced to what a reader tells apart: letter case, kinds and runs of
// blanks, quotes and a closing full stop or question mark do not count.
std::string Fold(std::string_view text) {
    std::u32string out;
    for (char32_t c : utf8::Decode(text)) {
        c = Lower(c);
        if (IsBlank(c)) c = U' ';
        if (c == U'„' || c == U'“' || c == U'"') continue;
        if (c == U' ' && (out.empty() || out.back() == U' ')) continue;
        out += c;
    }
    while (!out.empty() &&
           (out.back() == U' ' || out.back() == U'.' || out.back() == U'?' || out.back() == U'!'))
        out.pop_back();
    return utf8::Encode(out);
}

bool IsGenitiveMonth(const std::u32string& word) {
    static const std::set<std::u32string> kMonths = {
        U"ledna",    U"února", U"března", U"dubna", U"května",    U"června",
        U"července", U"srpna", U"září",   U"října", U"listopadu", U"prosince"};
    return kMonths.count(word) != 0;
}

// Czech typography: where a plain space lets a line break in the wrong place,
// and quotes that are not Czech ones.
std::vector<std::string> TypographyFaults(std::string_view text) {
    static const std::u32string kOneLetterWords = U"aikosuvzAIKOSUVZ";
    std::vector<std::string> faults;
    const std::u32string t = utf8::Decode(text);
    auto at = [&t](std::size_t i) -> char32_t { return i < t.size() ? t[i] : 0; };
    int opening = 0, closing = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char32_t c = t[i];
        if (c == U'"') {
            faults.push_back("straight quotes; Czech text uses „…“");
            break;
        }
        opening += c == U'„';
        closing += c == U'“';
        if (c != U' ') continue;
        const char32_t before = i > 0 ? t[i - 1] : 0;
        const bool wordStart = i < 2 || !IsLetter(t[i - 2]);
        if (kOneLetterWords.find(before) != std::u32string::npos && wordStart)
            faults.push_back("plain space after the one-letter word \"" + utf8::Encode(before) +
                             "\"; use a no-break space (U+00A0)");
        else if (IsDigit(before) && (IsDigit(at(i + 1)) || at(i + 1) == U'%'))
            faults.push_back(std::string("plain space ") +
                             (at(i + 1) == U'%' ? "before \"%\"" : "inside a number") +
                             "; use a no-break space (U+00A0)");
        else if (IsDigit(before) && at(i + 1) == U':' && at(i + 2) == U' ')
            faults.push_back("plain space in a scale; write 1 : 50 000 with no-break spaces");
        else if (before == U'.' && i >= 2 && IsDigit(t[i - 2])) {
            std::u32string word;
            for (std::size_t j = i + 1; j < t.size() && IsLetter(t[j]); ++j)
                word += t[j];
            if (IsGenitiveMonth(word))
                faults.push_back("plain space in a date; use a no-break space (U+00A0)");
        }
    }
    if (opening != closing) faults.push_back("„quotes“ do not pair up");
    return faults;
}

// Collects the warnings of one source file.
class Warnings {
  public:
    Warnings(const std::string& name, const QuestionChecks& checks)
        : name_(name), checks_(checks) {}

    void operator()(int line, const std::string& text) {
        if (checks_.warnings)
            checks_.warnings->push_back(name_ + ":" + std::to_string(line) + ": " + text);
    }

    // Spelling and typography of a text shown to the pupil.
    void Text(int line, std::string_view text) {
        if (!checks_.warnings) return;
        if (checks_.speller)
            for (const std::string& word : checks_.speller->Misspelt(text))
                (*this)(line, "unknown word \"" + word + "\" (spelling; a right word goes into " +
                                  kAcceptedWordsFile + ")");
        for (const std::string& fault : TypographyFaults(text))
            (*this)(line, fault);
    }

  private:
    const std::string& name_;
    const QuestionChecks& checks_;
};

// Remembers folded texts; returns the line of an earlier text that folds alike.
class SeenFolded {
  public:
    std::optional<int> Add(const std::string& folded, int line) {
        auto [it, added] = first_.emplace(folded, line);
        if (added) return std::nullopt;
        return it->second;
    }

  private:
    std::map<std::string, int> first_;
};

bool ParseTest(const std::vector<SourceLine>& source, Fault& fault, Warnings& warn,
               std::vector<std::string>& lines, int& count) {
    static const char* const kRoles[4] = {"question", "right answer", "wrong answer",
                                          "wrong answer"};
    static const char* const kIncomplete =
        "a question has four lines: question, right answer, two wrong answers";
    std::vector<const SourceLine*> group;
    Seen questions;
    SeenFolded alikeQuestions, answerSets;
    for (const SourceLine& line : source) {
        if (IsBlankLine(line.text) || IsComment(line.text)) {
            if (!group.empty())
                return fault(line.number,
                             std::string(IsComment(line.text) ? "comment" : "empty line") +
                                 " inside a question; " + kIncomplete);
            continue;
        }
        group.push_back(&line);
        if (group.size() < 4) continue;

        for (std::size_t i = 0; i < 4; ++i) {
            if (auto why = CharacterFault(group[i]->text); !why.empty())
                return fault(group[i]->number, why);
            if (auto why = TextFault(group[i]->text, kRoles[i],
                                     i == 0 ? kMaxTestQuestion : kMaxTestAnswer);
                !why.empty())
                return fault(group[i]->number, why);
        }
        for (std::size_t i = 2; i < 4; ++i)
            for (std::size_t j = 1; j < i; ++j)
                if (group[i]->text == group[j]->text)
                    return fault(group[i]->number,
                                 "the same answer as at line " + std::to_string(group[j]->number));
        if (auto first = questions.Add(group[0]->text, group[0]->number))
            return fault(group[0]->number,
                         "duplicate question (first at line " + std::to_string(*first) + ")");

        for (const SourceLine* l : group)
            warn.Text(l->number, l->text);
        if (auto first = alikeQuestions.Add(Fold(group[0]->text), group[0]->number))
            warn(group[0]->number, "nearly the same question as at line " + std::to_string(*first));
        std::vector<std::string> set;
        for (std::size_t i = 1; i < 4; ++i)
            set.push_back(Fold(group[i]->text));
        for (std::size_t i = 2; i < 4; ++i)
            if (set[i - 1] == set[0])
                warn(group[i]->number, "a wrong answer reads as the right one (line " +
                                           std::to_string(group[1]->number) + ")");
        std::sort(set.begin(), set.end());
        // Two questions offering the same three answers let one give the other away.
        if (auto first = answerSets.Add(set[0] + '\n' + set[1] + '\n' + set[2], group[0]->number))
            warn(group[0]->number,
                 "the same three answers as the question at line " + std::to_string(*first));
        for (const SourceLine* l : group)
            lines.push_back(l->text);
        ++count;
        group.clear();
    }
    if (!group.empty())
        return fault(group.front()->number, "incomplete question at the end of the file (" +
                                                std::to_string(group.size()) + " of 4 lines); " +
                                                kIncomplete);
    return true;
}

bool ParseMatching(const std::vector<SourceLine>& source, Fault& fault, Warnings& warn,
                   std::vector<std::string>& lines, int& count) {
    Seen questions, answers;
    SeenFolded alikeQuestions, alikeAnswers;
    for (const SourceLine& line : source) {
        if (IsBlankLine(line.text) || IsComment(line.text)) continue;
        if (auto why = CharacterFault(line.text); !why.empty()) return fault(line.number, why);
        // The game splits at the first comma only; the answer may hold more.
        std::size_t comma = line.text.find(',');
        if (comma == std::string::npos)
            return fault(line.number, "no comma between question and answer");
        std::string question = line.text.substr(0, comma);
        std::string answer = line.text.substr(comma + 1);
        if (auto why = TextFault(question, "question", kMaxMatchingText); !why.empty())
            return fault(line.number, why + " (before the first comma)");
        if (auto why = TextFault(answer, "answer", kMaxMatchingText); !why.empty())
            return fault(line.number, why + " (after the first comma)");
        if (auto first = questions.Add(question, line.number))
            return fault(line.number,
                         "duplicate question (first at line " + std::to_string(*first) + ")");
        // Two equal answers would look like one and leave the pupil guessing.
        if (auto first = answers.Add(answer, line.number))
            return fault(line.number,
                         "duplicate answer (first at line " + std::to_string(*first) + ")");
        warn.Text(line.number, question);
        warn.Text(line.number, answer);
        if (auto first = alikeQuestions.Add(Fold(question), line.number))
            warn(line.number, "nearly the same question as at line " + std::to_string(*first));
        // Any nine others may be drawn with a pair, so answers that read alike
        // leave the pupil guessing which belongs where.
        if (auto first = alikeAnswers.Add(Fold(answer), line.number))
            warn(line.number, "two questions of one matching file share an answer (lines " +
                                  std::to_string(*first) + " and " + std::to_string(line.number) +
                                  ")");
        lines.push_back(line.text);
        ++count;
    }
    return true;
}

bool ParseTrueFalse(const std::vector<SourceLine>& source, Fault& fault, Warnings& warn,
                    std::vector<std::string>& lines, int& count) {
    Seen statements;
    SeenFolded alike;
    for (const SourceLine& line : source) {
        if (IsBlankLine(line.text) || IsComment(line.text)) continue;
        if (auto why = CharacterFault(line.text); !why.empty()) return fault(line.number, why);
        const std::string& t = line.text;
        // The game reads the first character as the truth and skips the second,
        // whatever it is; a missing separator would silently eat a letter.
        if (t[0] != '0' && t[0] != '1')
            return fault(line.number,
                         "a statement line starts with 1 (true) or 0 (false), then a space");
        if (t.size() < 2 || t[1] != ' ')
            return fault(line.number, "expected one space after the truth digit");
        std::string statement = t.substr(2);
        if (auto why = TextFault(statement, "statement", kMaxStatement); !why.empty())
            return fault(line.number, why);
        if (auto first = statements.Add(statement, line.number))
            return fault(line.number,
                         "duplicate statement (first at line " + std::to_string(*first) + ")");
        warn.Text(line.number, statement);
        if (auto first = alike.Add(Fold(statement), line.number))
            warn(line.number, "nearly the same statement as at line " + std::to_string(*first));
        lines.push_back(t);
        ++count;
    }
    return true;
}

const char* CountNoun(QuestionKind kind) {
    switch (kind) {
    case QuestionKind::Test:
        return "questions";
    case QuestionKind::Matching:
        return "pairs";
    case QuestionKind::TrueFalse:
        return "statements";
    }
    return "";
}

bool ReadBytes(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes beside the target and renames over it, so an interrupted run never
// leaves a half-written question file.
bool WriteBytes(const fs::path& path, const std::string& bytes, std::string& error) {
    fs::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            error = temp.string() + ": cannot write";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        error = path.string() + ": cannot write: " + ec.message();
        return false;
    }
    return true;
}

// The game kind whose question file carries this letter; nullptr for none.
const TGameKindInfo* GameKindOfLetter(char letter) {
    for (const TGameKindInfo& info : GameKinds())
        if (info.QuestionLetter != 0 && info.QuestionLetter == letter) return &info;
    return nullptr;
}

struct SourceFile {
    int topic;
    char letter;
    fs::path path;
};

// "N_a.txt" with N = 1..18 written without leading zeros, as the program names
// its files.
std::optional<SourceFile> ParseSourceName(const fs::path& path) {
    std::string name = path.filename().string();
    std::size_t underscore = name.find('_');
    if (underscore == std::string::npos || underscore == 0 || underscore > 2) return std::nullopt;
    if (name.substr(underscore + 2) != ".txt") return std::nullopt;
    char letter = name[underscore + 1];
    if (!GameKindOfLetter(letter)) return std::nullopt;
    std::string digits = name.substr(0, underscore);
    if (digits[0] == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int topic = std::stoi(digits);
    if (topic > kTopicCount) return std::nullopt;
    return SourceFile{topic, letter, path};
}

QuestionKind KindOf(char letter) {
    return static_cast<QuestionKind>(Number(GameKindOfLetter(letter)->Kind));
}

} // namespace

bool ParseQuestionSource(QuestionKind kind, std::string_view utf8Text, const std::string& name,
                         std::vector<std::string>& lines, int& count, std::string& error) {
    return ParseQuestionSource(kind, utf8Text, name, lines, count, error, QuestionChecks{});
}

bool ParseQuestionSource(QuestionKind kind, std::string_view utf8Text, const std::string& name,
                         std::vector<std::string>& lines, int& count, std::string& error,
                         const QuestionChecks& checks) {
    lines.clear();
    count = 0;
    Fault fault(name, error);
    // Warnings of a file that fails are dropped with it: the fault comes first.
    std::vector<std::string> found;
    QuestionChecks local{checks.speller, checks.warnings ? &found : nullptr};
    Warnings warn(name, local);
    std::vector<SourceLine> source;
    if (int bad = SplitSource(utf8Text, source)) return fault(bad, "not valid UTF-8 text");

    bool ok = false;
    switch (kind) {
    case QuestionKind::Test:
        ok = ParseTest(source, fault, warn, lines, count);
        break;
    case QuestionKind::Matching:
        ok = ParseMatching(source, fault, warn, lines, count);
        break;
    case QuestionKind::TrueFalse:
        ok = ParseTrueFalse(source, fault, warn, lines, count);
        break;
    }
    if (!ok) {
        lines.clear();
        count = 0;
        return false;
    }
    if (count < kMinQuestions) {
        int last = source.empty() ? 1 : source.back().number;
        fault(last, "only " + std::to_string(count) + " " + CountNoun(kind) +
                        "; a game of 20 examples needs at least " + std::to_string(kMinQuestions));
        lines.clear();
        count = 0;
        return false;
    }
    if (checks.warnings)
        checks.warnings->insert(checks.warnings->end(), found.begin(), found.end());
    return true;
}

std::string EncodeQuestionFile(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += cp1250::FromUtf8(line);
        bytes += "\r\n";
    }
    for (char& b : bytes)
        b = static_cast<char>(static_cast<unsigned char>(b) ^ kScrambleKey);
    return bytes;
}

std::vector<std::string> DecodeQuestionFile(std::string_view fileBytes) {
    std::string plain(fileBytes);
    for (char& b : plain)
        b = static_cast<char>(static_cast<unsigned char>(b) ^ kScrambleKey);
    std::vector<std::string> lines = SplitLines(plain);
    for (std::string& line : lines)
        line = cp1250::ToUtf8(line);
    return lines;
}

namespace {

// The sources of contentDir/questions in topic and letter order.
bool ListSources(const fs::path& contentDir, std::vector<SourceFile>& sources, std::string& error) {
    const fs::path folder = contentDir / "questions";
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = folder.string() + ": folder of question sources not found";
        return false;
    }
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".txt") continue;
        auto source = ParseSourceName(it->path());
        if (!source) {
            error = it->path().string() +
                    ": not a question source name (N_a.txt, N_b.txt or N_c.txt, N from 1 to 18)";
            return false;
        }
        sources.push_back(*source);
    }
    if (ec) {
        error = folder.string() + ": cannot list: " + ec.message();
        return false;
    }
    std::sort(sources.begin(), sources.end(), [](const SourceFile& x, const SourceFile& y) {
        return x.topic != y.topic ? x.topic < y.topic : x.letter < y.letter;
    });
    return true;
}

// The dictionary with the accepted words of the sources; null (and the reason in
// `why`) when spelling cannot be checked.
std::unique_ptr<Speller> OpenSpeller(const fs::path& contentDir, const fs::path& dictionary,
                                     std::string& why) {
    auto speller = Speller::Open(dictionary, why);
    if (!speller) return nullptr;
    const fs::path list = contentDir / "questions" / kAcceptedWordsFile;
    std::string text;
    if (fs::exists(list) && !ReadBytes(list, text)) {
        why = list.string() + ": cannot read";
        return nullptr;
    }
    if (!speller->AcceptList(text, list.string(), why)) return nullptr;
    return speller;
}

struct Output {
    fs::path target;
    std::string bytes;
    int count;
    const char* noun;
};

// Reads and checks every source; stops at the first fault.
bool CheckSources(const std::vector<SourceFile>& sources, const fs::path& installDir,
                  const QuestionChecks& checks, std::vector<Output>& outputs, std::string& error) {
    for (const SourceFile& source : sources) {
        std::string text;
        if (!ReadBytes(source.path, text)) {
            error = source.path.string() + ": cannot read";
            return false;
        }
        std::vector<std::string> lines;
        int count = 0;
        if (!ParseQuestionSource(KindOf(source.letter), text, source.path.string(), lines, count,
                                 error, checks))
            return false;
        const std::string name =
            QuestionFileName("", source.topic, GameKindOfLetter(source.letter)->Kind);
        outputs.push_back({installDir / name, EncodeQuestionFile(lines), count,
                           CountNoun(KindOf(source.letter))});
    }
    return true;
}

} // namespace

fs::path DefaultDictionary() {
#ifdef TARVENA_HUNSPELL_DICTIONARY
    return TARVENA_HUNSPELL_DICTIONARY;
#else
    return "/usr/share/hunspell/cs_CZ";
#endif
}

int BuildQuestionFiles(const fs::path& contentDir, const fs::path& installDir,
                       const std::function<void(const std::string&)>& progress,
                       std::string& error) {
    std::vector<SourceFile> sources;
    if (!ListSources(contentDir, sources, error)) return -1;

    std::vector<std::string> warnings;
    std::string why;
    auto speller = OpenSpeller(contentDir, DefaultDictionary(), why);
    if (!speller) warnings.push_back("spelling not checked: " + why);
    // Everything is checked before anything is written, so a bad source never
    // leaves the installation half updated.
    std::vector<Output> outputs;
    if (!CheckSources(sources, installDir, QuestionChecks{speller.get(), &warnings}, outputs,
                      error))
        return -1;
    if (progress)
        for (const std::string& w : warnings)
            progress("warning: " + w);

    std::error_code ec;
    fs::create_directories(installDir, ec);
    if (ec) {
        error = installDir.string() + ": cannot create: " + ec.message();
        return -1;
    }
    int written = 0;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const Output& out = outputs[i];
        std::string old;
        bool same =
            fs::is_regular_file(out.target, ec) && ReadBytes(out.target, old) && old == out.bytes;
        if (progress) {
            std::ostringstream msg;
            msg << "question file " << i + 1 << " of " << outputs.size() << ": "
                << out.target.filename().string() << " (" << out.count << " " << out.noun << ")"
                << (same ? ", up to date" : "");
            progress(msg.str());
        }
        if (same) continue;
        if (!WriteBytes(out.target, out.bytes, error)) return -1;
        ++written;
    }
    return written;
}

int CheckQuestionFiles(const fs::path& contentDir, const fs::path& dictionary,
                       const std::function<void(const std::string&)>& report) {
    std::vector<SourceFile> sources;
    std::string error;
    if (!ListSources(contentDir, sources, error)) {
        report(error);
        return 1;
    }
    int faults = 0;
    auto speller = OpenSpeller(contentDir, dictionary, error);
    if (!speller) {
        report("spelling not checked: " + error);
        ++faults;
    }
    // Each file on its own, so one run shows the faults of all of them.
    for (const SourceFile& source : sources) {
        std::vector<std::string> warnings;
        std::vector<Output> outputs;
        if (!CheckSources({source}, {}, QuestionChecks{speller.get(), &warnings}, outputs, error)) {
            report(error);
            ++faults;
            continue;
        }
        for (const std::string& w : warnings)
            report(w);
        faults += static_cast<int>(warnings.size());
    }
    return faults;
}

// ---- Speller -----------------------------------------------------------------

struct Speller::Impl {
    Hunspell hunspell;
    Impl(const std::string& aff, const std::string& dic) : hunspell(aff.c_str(), dic.c_str()) {}
};

Speller::Speller(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Speller::~Speller() = default;

std::unique_ptr<Speller> Speller::Open(const fs::path& dictionary, std::string& error) {
    const std::string aff = dictionary.string() + ".aff";
    const std::string dic = dictionary.string() + ".dic";
    for (const std::string& file : {aff, dic})
        if (!fs::is_regular_file(file)) {
            error = file + ": dictionary not found (Debian package hunspell-cs)";
            return nullptr;
        }
    return std::unique_ptr<Speller>(new Speller(std::make_unique<Impl>(aff, dic)));
}

bool Speller::AcceptList(std::string_view utf8Text, const std::string& name, std::string& error) {
    std::vector<SourceLine> lines;
    Fault fault(name, error);
    if (int bad = SplitSource(utf8Text, lines)) return fault(bad, "not valid UTF-8 text");
    for (const SourceLine& line : lines) {
        if (IsBlankLine(line.text) || IsComment(line.text)) continue;
        std::istringstream in(line.text);
        std::string word, like, more;
        in >> word >> like >> more;
        if (!more.empty())
            return fault(line.number, "expected a word, optionally followed by a dictionary word "
                                      "it inflects like");
        if (!like.empty() && !impl_->hunspell.spell(like))
            return fault(line.number, "\"" + like + "\" is not in the dictionary");
        if (like.empty())
            impl_->hunspell.add(word);
        else
            impl_->hunspell.add_with_affix(word, like);
    }
    return true;
}

std::vector<std::string> Speller::Misspelt(std::string_view utf8Text) const {
    Hunspell& h = impl_->hunspell;
    const std::u32string t = utf8::Decode(utf8Text);
    std::vector<std::string> wrong;
    std::set<std::string> reported;
    std::size_t i = 0;
    while (i < t.size()) {
        if (!IsLetter(t[i]) && !IsDigit(t[i])) {
            ++i;
            continue;
        }
        // A word: letters and digits, its parts possibly joined by hyphens
        // ("Guinea-Bissau", "severo-jižní").
        std::size_t end = i;
        while (end < t.size() &&
               (IsLetter(t[end]) || IsDigit(t[end]) ||
                (t[end] == U'-' && end + 1 < t.size() && IsLetter(t[end + 1]) && end > i)))
            ++end;
        const std::u32string token = t.substr(i, end - i);
        const bool stop = end < t.size() && t[end] == U'.';
        i = end;

        if (std::any_of(token.begin(), token.end(), IsDigit)) continue; // "km2", "1990"
        const std::string whole = utf8::Encode(token);
        if (h.spell(whole) || (stop && h.spell(whole + "."))) continue;
        std::size_t from = 0;
        bool allParts = token.find(U'-') != std::u32string::npos;
        while (allParts && from <= token.size()) {
            std::size_t dash = token.find(U'-', from);
            if (dash == std::u32string::npos) dash = token.size();
            const std::string part = utf8::Encode(token.substr(from, dash - from));
            allParts = utf8::Decode(part).size() < 2 || h.spell(part);
            from = dash + 1;
        }
        if (allParts) continue;
        if (token.size() < 2) continue; // letters as names ("bod A"), parts of abbreviations
        if (reported.insert(whole).second) wrong.push_back(whole);
    }
    return wrong;
}
