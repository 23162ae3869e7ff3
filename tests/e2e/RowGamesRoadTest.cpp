// The matching and true/false games in the real program under Xvfb, on a
// freshly generated default installation, with real presses, moves, releases
// and clicks: from the topic screen through the setup to the results table.
// The program draws its own rows; the test reads them off the screen by
// drawing every line of the topic's file the way the row shows it and taking
// the one that matches, so it knows which answer is right where, and checks
// the recorded counts against the question files.
#include "Cp1250.h"
#include "Graphics.h"
#include "RoadSupport.h"
#include "ScrambleKey.h"
#include "ScreenPixels.h"
#include "TextFit.h"
#include "TextLines.h"
#include "XvfbHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <sys/wait.h>
#include <thread>

using namespace road;

namespace {

using pixels::Load;
using pixels::Mismatches;
using pixels::Near;

// The lines of an installed question file, unscrambled, as UTF-8.
std::vector<std::string> InstalledLines(const std::string& path) {
    std::string bytes = ReadText(path);
    for (char& b : bytes)
        b = static_cast<char>(static_cast<unsigned char>(b) ^ kScrambleKey);
    std::vector<std::string> lines = SplitLines(bytes);
    for (std::string& line : lines)
        line = cp1250::ToUtf8(line);
    return lines;
}

// A text box of the screen: where it is and how its text is set.
struct TextBox {
    int left, top, width, height;
    bool centred;
};

// Which pixels of a box carry text: on screen, those that differ from what lies
// under the text (a picture, or a plain colour); drawn, those that differ from
// the white they were drawn on.
using Mask = std::vector<bool>;

int Difference(TColor a, TColor b) {
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

Mask ScreenMask(const XvfbHarness& x, const TBitmap& shot, const TextBox& box, const TBitmap* under,
                TColor plain) {
    Mask m(static_cast<std::size_t>(box.width * box.height));
    for (int y = 0; y < box.height; ++y)
        for (int xx = 0; xx < box.width; ++xx) {
            const TPoint p = x.ToScreen(box.left + xx, box.top + y);
            const TColor ref = under ? under->Pixel(box.left + xx, box.top + y) : plain;
            m[y * box.width + xx] = Difference(shot.Pixel(p.X, p.Y), ref) > 120;
        }
    return m;
}

// The text as a label of the box shows it: fitted by the program's own rule,
// in the middle of the box's height, left or centred.
Mask DrawnMask(const std::string& text, const TextBox& box) {
    TFont font;
    font.SetName("MS Sans Serif");
    const TFitResult fit = FitText(font, text, box.width);
    font.SetHeight(-fit.Height);
    TBitmap b(box.width, box.height);
    TCanvas& c = b.Canvas();
    c.Brush.Color = clWhite;
    c.Brush.Style = TBrushStyle::bsSolid;
    c.FillRect(Rect(0, 0, box.width, box.height));
    c.Font.Assign(font);
    c.Font.SetColor(clBlack);
    c.Brush.Style = TBrushStyle::bsClear;
    const int lineH = std::max(c.TextHeight("Ág"), 1);
    const int w = c.TextWidth(fit.Caption);
    c.TextOut(box.centred ? (box.width - w) / 2 : 0, (box.height - lineH) / 2, fit.Caption);
    Mask m(static_cast<std::size_t>(box.width * box.height));
    for (int y = 0; y < box.height; ++y)
        for (int xx = 0; xx < box.width; ++xx)
            m[y * box.width + xx] = Difference(b.Pixel(xx, y), clWhite) > 120;
    return m;
}

// How far two masks of a box agree, leaving out `edge` columns at both ends.
double Overlap(const Mask& a, const Mask& b, int width, int edge) {
    int both = 0, either = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int column = static_cast<int>(i) % width;
        if (column < edge || column >= width - edge) continue;
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either ? double(both) / either : 1.0;
}

// The text among `candidates` that the box shows, or nothing when none stands
// out (also while the screen is between two looks). `edge` columns at both
// ends are not compared (the rounded ends of a panel).
std::optional<std::string> ReadBox(const Mask& onScreen, const TextBox& box,
                                   const std::vector<std::string>& candidates, int edge = 0) {
    double best = 0, second = 0;
    std::string found;
    for (const std::string& text : candidates) {
        const double o = Overlap(onScreen, DrawnMask(text, box), box.width, edge);
        if (o > best) {
            second = best;
            best = o;
            found = text;
        } else if (o > second) {
            second = o;
        }
    }
    if (best < 0.6 || best - second < 0.1) return std::nullopt;
    return found;
}

// Log lines of one recorded game, as the program writes them.
std::string ExpectedLog(const std::string& name, const std::string& date, const std::string& time,
                        const std::string& game, int right, int wrong, int grade) {
    return Cp1250("Jméno: " + PadRight(name, 35) + "   Datum: " + PadLeft(date, 10) +
                  "   Čas: " + PadLeft(time, 5) + "\r\n" + "Hra: " + game + "\r\n" +
                  "Počet příkladů:  " + PadRight(std::to_string(right + wrong), 6) +
                  "   Správně:  " + PadRight(std::to_string(right), 6) +
                  "   Špatně:  " + PadRight(std::to_string(wrong), 8) +
                  "   Známka:  " + std::to_string(grade) + "\r\n" + std::string(75, '=') + "\r\n");
}

// The one record of a table file and the log, to the byte, for a game whose
// counts the test knows.
void CheckRecorded(const std::string& hd, const std::string& resFile, const std::string& game,
                   const std::string& name, int right, int wrong, std::time_t from,
                   std::time_t to) {
    const std::string res = ReadText(hd + resFile);
    ASSERT_EQ(res.size(), 34u) << resFile << ": one record of 34 bytes";
    EXPECT_EQ(static_cast<unsigned char>(res[0]), name.size());
    EXPECT_EQ(res.substr(1, name.size()), name);
    EXPECT_EQ(static_cast<unsigned char>(res[31]), right);
    EXPECT_EQ(static_cast<unsigned char>(res[32]), wrong);
    const auto grade = GradeFromZnamky(ReadText(hd + "Znamky.dat"), right, wrong);
    ASSERT_TRUE(grade.has_value());
    EXPECT_EQ(static_cast<unsigned char>(res[33]), *grade);
    const std::string log = ReadText(hd + "Vysledky.dat");
    bool matched = false;
    for (const auto& [date, time] : StampsAround(from, to))
        matched = matched || log == ExpectedLog(name, date, time, game, right, wrong, *grade);
    const auto stamp = CzechStamp(from);
    EXPECT_TRUE(matched) << "Vysledky.dat holds:\n"
                         << ShowCp1250(log) << "\nexpected, for the time of recording:\n"
                         << ShowCp1250(ExpectedLog(name, stamp.first, stamp.second, game, right,
                                                   wrong, *grade));
}

// Places on the screens (640×480 desktop).
constexpr Spot kTopicInGroup1[] = {{333 + 150, 140 + 40}, {333 + 150, 241 + 40}};
constexpr Spot kKindMatching{464 + 76, 248 + 36};
constexpr Spot kKindTrueFalse{464 + 76, 321 + 36};
constexpr Spot kCount10{210 + 21, 299 + 14};
constexpr Spot kCount15{209 + 21, 376 + 14};

class RowGamesRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!XvfbHarness::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(installation.Made()) << installation.ToolOutput();
        x = std::make_unique<XvfbHarness>(1280, 960);
        x->SetDesktopSize(640, 480);
    }

    std::string Artefact(const std::string& name) const {
        return (ArtefactDir() / ("games-" + name + ".png")).string();
    }
    TBitmap Picture(const std::string& rel) const { return Load(installation.Picture(rel)); }

    // Share of a grid of points below the toolbar where the screen shows `picture`.
    double Share(const TBitmap& shot, const TBitmap& picture) const {
        int points = 0, same = 0;
        for (int y = 84; y < 480; y += 8)
            for (int xx = 4; xx < 640; xx += 8) {
                const TPoint p = x->ToScreen(xx, y);
                ++points;
                same += Near(shot.Pixel(p.X, p.Y), picture.Pixel(xx, y));
            }
        return double(same) / points;
    }
    bool WaitForPicture(const TBitmap& picture, double share, const std::string& artefact,
                        std::chrono::milliseconds timeout = 60s) {
        TBitmap shot;
        const bool ok = WaitUntil(
            [&] {
                shot = x->Screenshot();
                return Share(shot, picture) >= share;
            },
            timeout);
        pictures::SavePng(shot, Artefact(artefact));
        return ok;
    }
    // Pixels of `picture` placed at left, top that the screen does not show.
    int Mismatches(const TBitmap& shot, const TBitmap& picture, int left, int top) const {
        int bad = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int xx = 0; xx < picture.Width(); ++xx) {
                const TPoint p = x->ToScreen(left + xx, top + y);
                bad += !Near(shot.Pixel(p.X, p.Y), picture.Pixel(xx, y));
            }
        return bad;
    }
    // The continue image has played its animation to the last frame.
    bool WaitForPokrOn() {
        const TBitmap strip = Picture("BMP/setup/pokracuj.bmp");
        TBitmap lastFrame(94, 23);
        lastFrame.Canvas().CopyRect(Rect(0, 0, 94, 23), strip.Canvas(),
                                    Rect(22 * 94, 0, 23 * 94, 23));
        return WaitUntil([&] { return Mismatches(x->Screenshot(), lastFrame, 526, 457) == 0; },
                         60s);
    }

    // From the title page to the setup screen of a topic of group 1, a game
    // kind, a count and the name chosen, continue clicked.
    void StartGame(int topic, Spot kind, Spot count, const std::string& name) {
        x->Launch({GEOTARV}, {"XDG_CONFIG_HOME=" + installation.ConfigHome(),
                              "XDG_RUNTIME_DIR=" + installation.RuntimeDir(), "LC_ALL=C.UTF-8",
                              "LANG=C.UTF-8"});
        ASSERT_TRUE(x->WaitForProgramWindow(60s).has_value());
        const TBitmap topics = Picture("BMP/select/bckg.bmp");
        int attempt = 0;
        ASSERT_TRUE(WaitUntil(
            [&] {
                x->Click(kTopicScreenFree.x, kTopicScreenFree.y + (++attempt % 2));
                return Share(x->Screenshot(), topics) > 0.6;
            },
            90s))
            << "the title page does not go away";
        x->Click(kTyp1.x, kTyp1.y);
        const TBitmap button = Picture("BMP/select/r_0" + std::to_string(topic) + "_0.bmp");
        const int top = topic == 1 ? 140 : 241;
        ASSERT_TRUE(
            WaitUntil([&] { return Mismatches(x->Screenshot(), button, 333, top) < 50; }, 60s))
            << "group 1 shows no topic " << topic;
        const Spot t = kTopicInGroup1[topic - 1];
        x->Click(t.x, t.y);
        ASSERT_TRUE(WaitForPicture(Picture("BMP/setup/bckg" + std::to_string(topic) + ".bmp"), 0.5,
                                   "setup-" + std::to_string(topic)));
        x->Click(kind.x, kind.y);
        x->Click(count.x, count.y);
        x->Click(kName.x, kName.y);
        x->Type(name);
        ASSERT_TRUE(WaitForPokrOn()) << "continue never switched on";
        x->Click(kPokr.x, kPokr.y);
    }

    // The results table, then back to the setup screen (which writes the table file).
    void ContinueToTableAndBack(const std::string& hd, const std::string& resFile,
                                std::time_t& from, std::time_t& to) {
        from = std::time(nullptr);
        x->Click(kPokr.x, kPokr.y);
        ASSERT_TRUE(WaitForPicture(Picture("BMP/table.bmp"), 0.5, "table"));
        to = std::time(nullptr);
        x->Click(kToolbarRight.x, kToolbarRight.y);
        ASSERT_TRUE(WaitUntil([&] { return ReadText(hd + resFile).size() == 34; }, 60s))
            << "leaving the table did not write " << resFile;
    }

    // Evaluation marks of the rows: true for the right mark, false for the wrong one.
    std::vector<bool> Marks(const TBitmap& shot, int left, int top, int step, int rows) {
        const TBitmap ok = Picture("BMP/check_ok.bmp"), ko = Picture("BMP/check_ko.bmp");
        std::vector<bool> marks;
        for (int row = 1; row <= rows; ++row) {
            const int t = top + step * (row - 1);
            const int okBad = Mismatches(shot, ok, left, t), koBad = Mismatches(shot, ko, left, t);
            EXPECT_TRUE(okBad < 30 || koBad < 30) << "row " << row << " shows no mark";
            marks.push_back(okBad < koBad);
        }
        return marks;
    }

    GeneratedInstallation installation;
    std::unique_ptr<XvfbHarness> x;
};

TEST_F(RowGamesRoad, MatchingIsArrangedByDraggingEvaluatedAndRecorded) {
    const std::string hd = installation.Hd();
    // The pairs of topic 1.
    std::vector<std::string> questions, answers;
    std::map<std::string, std::string> answerOf;
    for (const std::string& line : InstalledLines(hd + "1_b.dat")) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t comma = line.find(',');
        const std::string q = comma == std::string::npos ? "" : line.substr(0, comma);
        const std::string a = comma == std::string::npos ? line : line.substr(comma + 1);
        questions.push_back(q);
        answers.push_back(a);
        answerOf[q] = a;
    }
    ASSERT_GE(questions.size(), 20u);

    StartGame(1, kKindMatching, kCount10, "Eva");
    const TBitmap background = Picture("BMP/2bck_10.bmp");
    ASSERT_TRUE(WaitForPicture(background, 0.5, "matching-start"));
    TBitmap shot = x->Screenshot();

    // Read the round off the screen.
    auto questionBox = [](int row) { return TextBox{86, 126 + 32 * (row - 1), 230, 20, true}; };
    auto readAnswer = [&](const TBitmap& s, int row) {
        const TextBox panel{325, 126 + 32 * (row - 1), 230, 20, true};
        return ReadBox(ScreenMask(*x, s, panel, nullptr, clWhite), panel, answers, 12);
    };
    std::vector<std::string> rowQuestion(11), slot(11);
    for (int row = 1; row <= 10; ++row) {
        const auto q = ReadBox(ScreenMask(*x, shot, questionBox(row), &background, 0),
                               questionBox(row), questions);
        ASSERT_TRUE(q.has_value()) << "question " << row << " cannot be read";
        rowQuestion[row] = *q;
        const auto a = readAnswer(shot, row);
        ASSERT_TRUE(a.has_value()) << "the answer of panel " << row << " cannot be read";
        slot[row] = *a;
    }
    std::multiset<std::string> drawnAnswers, shownAnswers;
    for (int row = 1; row <= 10; ++row) {
        drawnAnswers.insert(answerOf[rowQuestion[row]]);
        shownAnswers.insert(slot[row]);
    }
    ASSERT_EQ(shownAnswers, drawnAnswers) << "the panels hold the answers of the questions shown";

    // Drag the answers home: each drag swaps two panels' answers.
    auto middle = [](int row) { return Spot{325 + 115, 126 + 32 * (row - 1) + 10}; };
    bool midDragShot = false;
    auto drag = [&](int from, int to) {
        const Spot a = middle(from), b = middle(to);
        x->MoveTo(a.x, a.y);
        x->Press(a.x - 40, a.y + 2);
        for (int step = 1; step <= 6; ++step) {
            x->MoveTo(a.x - 40 + (b.x - a.x + 40) * step / 6 + 17 * (step % 2),
                      a.y + 2 + (b.y - a.y - 2) * step / 6);
            std::this_thread::sleep_for(20ms);
        }
        if (!midDragShot) {
            // The pointer is off the target's middle: the dragged panel lies over rows.
            std::this_thread::sleep_for(200ms);
            x->Screenshot(Artefact("matching-mid-drag"));
            midDragShot = true;
        }
        x->Release(b.x - 40, b.y + 2);
        std::swap(slot[from], slot[to]);
    };
    int drags = 0;
    for (int row = 1; row <= 10; ++row) {
        const std::string& want = answerOf[rowQuestion[row]];
        if (slot[row] == want) continue;
        const int from =
            static_cast<int>(std::find(slot.begin() + 1, slot.end(), want) - slot.begin());
        drag(from, row);
        ++drags;
        // The screen agrees: both panels show their new answers and stand at home.
        ASSERT_TRUE(WaitUntil(
            [&] {
                const TBitmap s = x->Screenshot();
                return readAnswer(s, row) == slot[row] && readAnswer(s, from) == slot[from];
            },
            30s))
            << "the drag from panel " << from << " to " << row << " did not swap their answers";
    }
    // The pupil's last move puts the answers of rows 3 and 4 the wrong way round.
    drag(4, 3);
    std::printf("[matching] %d drags to arrange, then one to spoil two rows\n", drags + 1);

    x->Click(kKont.x, kKont.y);
    ASSERT_TRUE(WaitForPokrOn()) << "the evaluation did not switch continue on";
    shot = x->Screenshot(Artefact("matching-evaluated"));
    const std::vector<bool> marks = Marks(shot, 569, 120, 32, 10);
    for (int row = 1; row <= 10; ++row)
        EXPECT_EQ(marks[row - 1], row != 3 && row != 4) << "row " << row;

    std::time_t from = 0, to = 0;
    ContinueToTableAndBack(hd, "1_b.res", from, to);
    CheckRecorded(hd, "1_b.res", "Planeta Země - Spojovačky", "Eva", 8, 2, from, to);
}

TEST_F(RowGamesRoad, TrueFalseIsAnsweredByClicksOverTwoRoundsAndRecorded) {
    const std::string hd = installation.Hd();
    std::vector<std::string> statements;
    std::map<std::string, bool> truth;
    for (const std::string& line : InstalledLines(hd + "2_c.dat")) {
        if (line.empty() || line[0] < '0' || line[0] > '9') continue;
        const std::string text = line.size() > 2 ? line.substr(2) : "";
        statements.push_back(text);
        truth[text] = line[0] == '1';
    }
    ASSERT_GE(statements.size(), 20u);

    StartGame(2, kKindTrueFalse, kCount15, "Eva");
    const TBitmap background = Picture("BMP/3bck.bmp");
    ASSERT_TRUE(WaitForPicture(background, 0.5, "truefalse-start"));

    int right = 0, wrong = 0;
    // Per round: for each row, 1 answer right, 0 answer wrong, -1 leave unanswered.
    const std::vector<std::vector<int>> plans = {{1, 1, 0, 1, 0, 0, 1, -1, 1, 1}, {0, 1, -1, 1, 1}};
    std::set<std::string> seen;
    for (std::size_t round = 0; round < plans.size(); ++round) {
        const std::vector<int>& plan = plans[round];
        const int rows = static_cast<int>(plan.size());
        const TBitmap shot = x->Screenshot();
        for (int row = 1; row <= rows; ++row) {
            const TextBox box{19, 106 + 36 * (row - 1), 517, 20, false};
            const auto text = ReadBox(ScreenMask(*x, shot, box, &background, 0), box, statements);
            ASSERT_TRUE(text.has_value()) << "round " << round + 1 << " row " << row;
            EXPECT_TRUE(seen.insert(*text).second) << *text << " shown twice";
            if (plan[row - 1] < 0) {
                ++wrong;
                continue;
            }
            const bool sayTrue = plan[row - 1] == 1 ? truth[*text] : !truth[*text];
            const Spot toggle{547 + 29, 101 + 36 * (row - 1) + 16};
            x->Click(toggle.x, toggle.y); // yes
            if (!sayTrue) {
                std::this_thread::sleep_for(150ms);
                x->Click(toggle.x, toggle.y); // no
            }
            std::this_thread::sleep_for(150ms);
            (plan[row - 1] == 1 ? right : wrong) += 1;
        }
        if (round == 1) x->Screenshot(Artefact("truefalse-five-covered"));
        x->Click(kKont.x, kKont.y);
        ASSERT_TRUE(WaitForPokrOn()) << "round " << round + 1 << " was not evaluated";
        const TBitmap evaluated =
            x->Screenshot(Artefact("truefalse-evaluated-" + std::to_string(round + 1)));
        const std::vector<bool> marks = Marks(evaluated, 605, 101, 36, rows);
        for (int row = 1; row <= rows; ++row)
            EXPECT_EQ(marks[row - 1], plan[row - 1] == 1)
                << "round " << round + 1 << " row " << row;
        if (round == 0) {
            x->Click(kPokr.x, kPokr.y);
            // The second round: five rows, the rest under the cover.
            const TBitmap cover = Picture("BMP/bck_blue.bmp");
            ASSERT_TRUE(WaitUntil(
                [&] {
                    const TBitmap s = x->Screenshot();
                    const TPoint p = x->ToScreen(7 + 315, 280 + 88);
                    return Near(s.Pixel(p.X, p.Y),
                                cover.Pixel(cover.Width() * 315 / 630, cover.Height() * 88 / 177));
                },
                60s))
                << "the round of five shows no cover";
        }
    }
    std::printf("[true/false] %d right, %d wrong\n", right, wrong);
    std::time_t from = 0, to = 0;
    ContinueToTableAndBack(hd, "2_c.res", from, to);
    CheckRecorded(hd, "2_c.res", "Globus a mapa - Správnost", "Eva", right, wrong, from, to);
}

} // namespace
