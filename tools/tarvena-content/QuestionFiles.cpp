#include "QuestionFiles.h"

#include "Cp1250.h"
#include "ScrambleKey.h"
#include "TextLines.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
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

bool ParseTest(const std::vector<SourceLine>& source, Fault& fault, std::vector<std::string>& lines,
               int& count) {
    static const char* const kRoles[4] = {"question", "right answer", "wrong answer",
                                          "wrong answer"};
    static const char* const kIncomplete =
        "a question has four lines: question, right answer, two wrong answers";
    std::vector<const SourceLine*> group;
    Seen questions;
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

bool ParseMatching(const std::vector<SourceLine>& source, Fault& fault,
                   std::vector<std::string>& lines, int& count) {
    Seen questions, answers;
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
        lines.push_back(line.text);
        ++count;
    }
    return true;
}

bool ParseTrueFalse(const std::vector<SourceLine>& source, Fault& fault,
                    std::vector<std::string>& lines, int& count) {
    Seen statements;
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
    if (letter != 'a' && letter != 'b' && letter != 'c') return std::nullopt;
    std::string digits = name.substr(0, underscore);
    if (digits[0] == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int topic = std::stoi(digits);
    if (topic > 18) return std::nullopt;
    return SourceFile{topic, letter, path};
}

QuestionKind KindOf(char letter) {
    return letter == 'a'   ? QuestionKind::Test
           : letter == 'b' ? QuestionKind::Matching
                           : QuestionKind::TrueFalse;
}

} // namespace

bool ParseQuestionSource(QuestionKind kind, std::string_view utf8Text, const std::string& name,
                         std::vector<std::string>& lines, int& count, std::string& error) {
    lines.clear();
    count = 0;
    Fault fault(name, error);
    std::vector<SourceLine> source;
    if (int bad = SplitSource(utf8Text, source)) return fault(bad, "not valid UTF-8 text");

    bool ok = false;
    switch (kind) {
    case QuestionKind::Test:
        ok = ParseTest(source, fault, lines, count);
        break;
    case QuestionKind::Matching:
        ok = ParseMatching(source, fault, lines, count);
        break;
    case QuestionKind::TrueFalse:
        ok = ParseTrueFalse(source, fault, lines, count);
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

int BuildQuestionFiles(const fs::path& contentDir, const fs::path& installDir,
                       const std::function<void(const std::string&)>& progress,
                       std::string& error) {
    const fs::path folder = contentDir / "questions";
    std::vector<SourceFile> sources;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = folder.string() + ": folder of question sources not found";
        return -1;
    }
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".txt") continue;
        auto source = ParseSourceName(it->path());
        if (!source) {
            error = it->path().string() +
                    ": not a question source name (N_a.txt, N_b.txt or N_c.txt, N from 1 to 18)";
            return -1;
        }
        sources.push_back(*source);
    }
    if (ec) {
        error = folder.string() + ": cannot list: " + ec.message();
        return -1;
    }
    std::sort(sources.begin(), sources.end(), [](const SourceFile& x, const SourceFile& y) {
        return x.topic != y.topic ? x.topic < y.topic : x.letter < y.letter;
    });

    // Everything is checked before anything is written, so a bad source never
    // leaves the installation half updated.
    struct Output {
        fs::path target;
        std::string bytes;
        int count;
        const char* noun;
    };
    std::vector<Output> outputs;
    for (const SourceFile& source : sources) {
        std::string text;
        if (!ReadBytes(source.path, text)) {
            error = source.path.string() + ": cannot read";
            return -1;
        }
        std::vector<std::string> lines;
        int count = 0;
        if (!ParseQuestionSource(KindOf(source.letter), text, source.path.string(), lines, count,
                                 error))
            return -1;
        std::string name = std::to_string(source.topic) + "_" + source.letter + ".dat";
        outputs.push_back({installDir / name, EncodeQuestionFile(lines), count,
                           CountNoun(KindOf(source.letter))});
    }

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
