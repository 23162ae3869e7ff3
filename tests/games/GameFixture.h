#pragma once
// A small installation in temporary folders and the screens of a test game,
// driven through the headless robot on a virtual clock.
//
// Media root: every picture the test game, its summaries, the results table,
// the hint, the help pages and the setup screen name, as tiny BMPs of the right
// sizes, each of its own colour (so a test can tell which picture is shown).
// Installation folder: topic 7 with 25 questions, topic 8 with five questions of
// long texts, topic 9 with seven and topic 10 with none; Znamky.dat, empty
// results tables and an empty Vysledky.dat.
#include "Forms.h"
#include "HeadlessBackend.h"
#include "HeadlessSession.h"
#include "MediaBuilder.h"
#include "QuestionFile.h"
#include "Random.h"
#include "Robot.h"
#include "TempFolder.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TwndTest;
class TTestSummary;

namespace fixture {

// The picture files, by their path as the program writes it (lower-cased).
class Media {
  public:
    static Media& Shared(); // written once per test program
    std::string Root() const { return folder_.prefix(); }
    // The colour of a picture (a strip of frames: of its first frame).
    TColor ColourOf(const std::string& path) const;
    // The colour of frame `index` of the continue image's animation.
    TColor PokrFrameColour(int index) const;

  private:
    Media();
    ~Media();
    void Write(const std::string& path, int width, int height);
    void WriteStrip(const std::string& path, int frameWidth, int height, int frames);
    TempFolder folder_{"games-media"};
    MediaBuilder media_;
    std::vector<TColor> pokrFrames_;
};

// Question texts of topic 7 (25 questions): question i (from 0) is "Otázka i",
// its right answer "Správně i", its wrong ones "Špatně i a" and "Špatně i b".
std::string Question7(int i);

// Scrambled question file content from UTF-8 lines.
using ::ScrambledQuestionFile;

// One record of a results table file.
std::string ResultRecord(const std::string& name, int right, int wrong, int grade);

std::string ReadFile(const std::filesystem::path& p);
int CountLines(const std::string& text);

// The pupil's place: the toolkit with a headless backend and the screens the
// test game uses, created in the program's order.
class Screens {
  public:
    Screens();
    ~Screens();
    Screens(const Screens&) = delete;
    Screens& operator=(const Screens&) = delete;

    HeadlessBackend& Backend() { return *backend_; }
    Robot& robot() { return *robot_; }
    const std::filesystem::path& Hd() const { return hd_; }
    std::filesystem::path HdFile(const std::string& name) const { return hd_ / name; }

    // What the setup screen does on its continue button for the test.
    bool StartTest(int topic, int count);
    // Clicks answer place `slot` on the test screen; the one-second pause passes.
    void Answer(int slot);
    int RightSlotOfCurrent() const;
    // Answers every question: right where `right(position)` says so, else the
    // next place after the right one.
    template <class F> void AnswerAll(int count, F right) {
        for (int pos = 1; pos <= count; ++pos) {
            const int rs = RightSlotOfCurrent();
            Answer(right(pos) ? rs : rs % 3 + 1);
        }
    }
    // A pupil's click on `first` and, `delayMs` later (while what the first click
    // started may still be waiting), a click on `second`; then a second passes.
    void ClickThenClickDuring(const TControl* first, const TControl* second, std::uint32_t delayMs);
    // Desktop point in the middle of a control.
    static TPoint Middle(const TControl* c);
    // The top-most shown form (what the pupil sees).
    static TForm* Top();

  private:
    std::optional<HeadlessSession> session_;
    HeadlessBackend* backend_ = nullptr;
    Robot* robot_ = nullptr;
    TempFolder hdFolder_{"games-hd"};
    std::filesystem::path hd_;
    Mt19937Random random_{20240601};
};

} // namespace fixture
