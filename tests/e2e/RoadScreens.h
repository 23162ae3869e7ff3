#pragma once
// A pupil at a real program under Xvfb: telling its screens apart by their
// backgrounds, waiting for them, and the steps of a test game that every road
// test takes (title page, topic 1, setup, the answers, the evaluation).
#include "Graphics.h"
#include "RoadSupport.h"
#include "ScreenPixels.h"
#include "XvfbHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace road {

using pixels::Cut;
using pixels::Load;
using pixels::Mismatches;
using pixels::Near;

// Tells the screens apart by their backgrounds, which controls cover in part:
// the one whose picture the screenshot matches at clearly the most points of a
// grid below the toolbar (where the title strips differ from screen to screen)
// is the screen shown.
class Screens {
  public:
    void Add(const std::string& name, const std::string& path) {
        looks_.push_back({name, Load(path)});
    }
    // The screens of a test game's road, from a generated installation.
    void AddTestRoad(const GeneratedInstallation& installation) {
        const auto pic = [&](const char* rel) { return installation.Picture(rel); };
        Add("title", pic("BMP/title.bmp"));
        Add("topics", pic("BMP/select/bckg.bmp"));
        Add("setup", pic("BMP/setup/bckg1.bmp"));
        Add("test", pic("BMP/1bck_q.bmp"));
        Add("summary", pic("BMP/sum_5.bmp"));
        Add("table", pic("BMP/table.bmp"));
    }
    // The screen shown, or nothing while no background stands out; `shares`
    // tells how each matched.
    std::optional<std::string> Shown(const XvfbHarness& x, const TBitmap& shot,
                                     std::string* shares = nullptr) const {
        std::vector<std::pair<double, std::string>> ranked;
        for (const auto& [name, picture] : looks_) {
            int points = 0, same = 0;
            for (int y = 84; y < 480; y += 8)
                for (int xx = 4; xx < 640; xx += 8) {
                    const TPoint p = x.ToScreen(xx, y);
                    ++points;
                    if (Near(shot.Pixel(p.X, p.Y), picture.Pixel(xx, y))) ++same;
                }
            ranked.emplace_back(double(same) / points, name);
        }
        std::sort(ranked.rbegin(), ranked.rend());
        if (shares) {
            shares->clear();
            for (const auto& [share, name] : ranked)
                *shares += name + " " + std::to_string(share) + "  ";
        }
        if (ranked[0].first < 0.3 || ranked[0].first - ranked[1].first < 0.1) return std::nullopt;
        return ranked[0].second;
    }

  private:
    std::vector<std::pair<std::string, TBitmap>> looks_;
};

// One pupil: a private X server at ×2 (every click and screenshot goes through a
// real scale that keeps pixels whole) and the quiz on it.
class Pupil {
  public:
    Pupil(const GeneratedInstallation& installation, std::string artefactPrefix)
        : installation_(installation), prefix_(std::move(artefactPrefix)),
          x_(std::make_unique<XvfbHarness>(1280, 960)) {
        x_->SetDesktopSize(640, 480);
        screens_.AddTestRoad(installation);
    }

    XvfbHarness& X() { return *x_; }
    const TBitmap& Last() const { return last_; }
    std::string Artefact(const std::string& name) const {
        return (ArtefactDir() / (prefix_ + name + ".png")).string();
    }

    // The quiz on this pupil's display, reading the installation's TARVENA.INI.
    // The C locale: the log's date and time take the program's Czech forms. Its
    // UTF-8 flavour, or the message box could not show the Czech question.
    // `runtimeDir` empty: the display's own (its own one-copy token).
    void Start(const std::string& runtimeDir = {}) {
        std::vector<std::string> env{"XDG_CONFIG_HOME=" + installation_.ConfigHome(),
                                     "LC_ALL=C.UTF-8", "LANG=C.UTF-8"};
        if (!runtimeDir.empty()) env.push_back("XDG_RUNTIME_DIR=" + runtimeDir);
        x_->Launch({GEOTARV}, env);
    }

    // Polls screenshots until `name` is the screen shown; the last one is saved
    // as the step's artefact either way.
    bool WaitForScreen(const std::string& name, const std::string& artefact,
                       std::chrono::milliseconds timeout = 60s) {
        std::string shares;
        const bool ok = WaitUntil(
            [&] {
                last_ = x_->Screenshot();
                return screens_.Shown(*x_, last_, &shares) == name;
            },
            timeout);
        pictures::SavePng(last_, Artefact(artefact));
        if (!ok)
            ADD_FAILURE() << prefix_ << "waiting for the " << name
                          << " screen; the backgrounds match: " << shares << "; see "
                          << Artefact(artefact);
        return ok;
    }

    // The continue image has played its animation to the last frame.
    bool WaitForPokrOn() {
        const TBitmap strip = Load(installation_.Picture("BMP/setup/pokracuj.bmp"));
        const TBitmap lastFrame = Cut(strip, 22 * 94, 0, 94, 23);
        return WaitUntil(
            [&] { return Mismatches(*x_, x_->Screenshot(), lastFrame, 526, 457) == 0; }, 60s);
    }

    // From the start to the setup screen of topic 1 (its window shown, the title
    // page closed once it takes clicks, group 1, the first topic).
    void ToSetupOfTopic1() {
        const auto window = x_->WaitForProgramWindow(60s);
        ASSERT_TRUE(window.has_value()) << prefix_
                                        << (x_->Program().Running() ? "the program shows no window"
                                                                    : "the program ended at start");
        ASSERT_TRUE(WaitForScreen("title", "01-title", 60s));
        int attempt = 0;
        ASSERT_TRUE(WaitUntil(
            [&] {
                // A new point each time: a pointer that does not move reports no arrival.
                x_->Click(kTopicScreenFree.x, kTopicScreenFree.y + (++attempt % 2));
                return screens_.Shown(*x_, x_->Screenshot()) == "topics";
            },
            60s))
            << prefix_ << "the title page does not go away";
        ASSERT_TRUE(WaitForScreen("topics", "02-topics"));
        x_->Click(kTyp1.x, kTyp1.y);
        const TBitmap topic1 = Load(installation_.Picture("BMP/select/r_01_0.bmp"));
        ASSERT_TRUE(WaitUntil(
            [&] { return Mismatches(*x_, x_->Screenshot(), topic1, 333, 140) < 50; }, 60s))
            << prefix_ << "group 1 shows no topic 1 button";
        x_->Click(kFirstTopic.x, kFirstTopic.y);
        ASSERT_TRUE(WaitForScreen("setup", "03-setup"));
    }

    // Test, five questions, the name; continue once its animation is over.
    void SetUpFiveQuestionTest(const std::string& name) {
        x_->Click(kKindTest.x, kKindTest.y);
        x_->Click(kCount5.x, kCount5.y);
        x_->Click(kName.x, kName.y);
        x_->Type(name);
        ASSERT_TRUE(WaitForPokrOn()) << prefix_ << "continue never switched on";
        x_->Screenshot(Artefact("04-setup-ready"));
        x_->Click(kPokr.x, kPokr.y);
        ASSERT_TRUE(WaitForScreen("test", "05-question-1"));
    }

    // Five answers. The chosen answer's mark shows at once and goes with the
    // next question after the program's one-second pause.
    void AnswerFiveQuestions() {
        const TBitmap chosen = Load(installation_.Picture("BMP/4_yes.bmp"));
        const TBitmap testBackground = Load(installation_.Picture("BMP/1bck_q.bmp"));
        auto lastAnswer = std::chrono::steady_clock::now() - 10s;
        for (int position = 1; position <= 5; ++position) {
            const int slot = (position - 1) % 3 + 1;
            const Spot mark = MarkCorner(slot);
            const TBitmap empty = Cut(testBackground, mark.x, mark.y, 25, 25);
            // More than a second between answers, as a pupil reads the question.
            std::this_thread::sleep_until(lastAnswer + 1100ms);
            const Spot answer = AnswerSpot(slot);
            x_->Click(answer.x, answer.y);
            lastAnswer = std::chrono::steady_clock::now();
            ASSERT_TRUE(WaitUntil(
                [&] { return Mismatches(*x_, x_->Screenshot(), chosen, mark.x, mark.y) < 20; },
                60s))
                << prefix_ << "no mark beside answer " << slot << " of question " << position;
            if (position < 5) {
                ASSERT_TRUE(WaitUntil(
                    [&] { return Mismatches(*x_, x_->Screenshot(), empty, mark.x, mark.y) < 20; },
                    60s))
                    << prefix_ << "question " << position + 1 << " never came";
                if (position == 2) x_->Screenshot(Artefact("06-question-3"));
            }
        }
    }

    // The summary; its evaluation switches continue on.
    void Evaluate() {
        ASSERT_TRUE(WaitForScreen("summary", "07-summary"));
        x_->Click(kKont.x, kKont.y);
        ASSERT_TRUE(WaitForPokrOn()) << prefix_ << "the evaluation did not switch continue on";
        x_->Screenshot(Artefact("08-summary-evaluated"));
    }

  private:
    const GeneratedInstallation& installation_;
    std::string prefix_;
    std::unique_ptr<XvfbHarness> x_;
    Screens screens_;
    TBitmap last_;
};

} // namespace road
