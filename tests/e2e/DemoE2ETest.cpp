// The demonstration program in a real window under Xvfb: shown, clicked, typed
// into, its message boxes answered from the keyboard, and its screen compared
// pixel for pixel with the same form drawn by the headless backend (on a smooth
// scale, wherever that form's colour is flat).
#include "DemoForm.h"
#include "MessageBoxFlags.h"
#include "XvfbHarness.h"
#include "backend/headless/Robot.h"
#include "backend/sdl/DesktopScaling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kTyped = "Žluťoučký kůň";
// A press on the panel's cut-off corner lands on the form behind it.
const TPoint kPanelCorner{22, 202};
const TPoint kBackground{600, 400};

fs::path ArtefactDir() {
    const fs::path dir = fs::path(TARVENA_BINARY_DIR) / "e2e-artefacts";
    fs::create_directories(dir);
    return dir;
}

// Where the pupil aims: the middles of the demo's controls on a 640×480 desktop.
struct Targets {
    TPoint button, message, panel, edit;
};
Targets TargetsOf(const TDemoForm& f) {
    auto middle = [](const TControl* c) {
        return c->ClientToScreen({c->Width() / 2, c->Height() / 2});
    };
    return {middle(f.Tlacitko), middle(f.Zprava), middle(f.Panel), middle(f.Jmeno)};
}

// The demo form on the headless backend, after the same things happened to it
// as in the real window; returns the 640×480 desktop.
TBitmap HeadlessPicture(Targets* targets = nullptr) {
    auto owner = std::make_unique<HeadlessBackend>(DisplayMode{1024, 768, 24});
    HeadlessBackend& backend = *owner;
    InitToolkit(std::move(owner));
    backend.SetMode({640, 480, 16});
    TDemoForm* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    form->Repaint();
    Robot robot(backend);
    const Targets t = TargetsOf(*form);
    if (targets) *targets = t;
    robot.Click(t.button.X, t.button.Y);
    robot.Click(t.panel.X, t.panel.Y);
    robot.Click(kPanelCorner.X, kPanelCorner.Y);
    robot.Click(t.edit.X, t.edit.Y);
    robot.Type(kTyped);
    robot.Advance(TDemoForm::kTimerTicks * TDemoForm::kTimerInterval + 50);
    robot.AnswerNextBox(IDNO);
    robot.Click(t.message.X, t.message.Y);
    robot.AnswerNextBox(IDYES);
    robot.Click(t.message.X, t.message.Y);
    robot.Click(kBackground.X, kBackground.Y, TMouseButton::mbRight);
    const DemoState s = form->State();
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(s.panelClicks, 1);
    EXPECT_EQ(s.text, kTyped);
    EXPECT_EQ(s.timerTicks, TDemoForm::kTimerTicks);
    EXPECT_EQ(s.boxAnswer, IDYES);
    TBitmap picture = robot.Screenshot();
    ShutdownToolkit();
    return picture;
}

// The demo running under a private X server, watched through its state file.
class DemoRun {
  public:
    DemoRun(int screenW, int screenH, const std::vector<std::string>& args = {},
            const std::vector<std::string>& env = {})
        : x_(screenW, screenH) {
        state_ = fs::temp_directory_path() /
                 ("tarvena-demo-" + std::to_string(::getpid()) + "-" + x_.Display().substr(1));
        fs::remove(state_);
        std::vector<std::string> argv{TOOLKIT_DEMO, "--state", state_.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        x_.Launch(argv, env);
        x_.SetDesktopSize(640, 480);
    }
    ~DemoRun() {
        x_.Program().Stop();
        fs::remove(state_);
    }
    XvfbHarness& X() { return x_; }

    std::map<std::string, std::string> State() const {
        std::map<std::string, std::string> m;
        std::ifstream f(state_);
        std::string line;
        while (std::getline(f, line))
            if (auto eq = line.find('='); eq != std::string::npos)
                m[line.substr(0, eq)] = line.substr(eq + 1);
        return m;
    }
    // Waits until the demo reports `key` as `value`; on failure says what it reports.
    ::testing::AssertionResult Reports(const std::string& key, const std::string& value,
                                       std::chrono::milliseconds timeout = 60s) {
        std::string last;
        const bool ok = WaitUntil(
            [&] {
                auto s = State();
                last = s.count(key) ? s[key] : "(nothing)";
                return last == value;
            },
            timeout);
        if (ok) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the demo reports " << key << "=" << last << ", not " << value
               << (x_.Program().Running() ? "" : " (it has ended)");
    }

  private:
    XvfbHarness x_;
    fs::path state_;
};

#define SKIP_WITHOUT_XVFB()                                                                        \
    if (!XvfbHarness::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed"

struct ScreenCase {
    int w, h;
};
class DemoOnScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(DemoOnScreen, BehavesAndLooksInARealWindowAsOnTheHeadlessBackend) {
    SKIP_WITHOUT_XVFB();
    const ScreenCase screen = GetParam();
    Targets t;
    const TBitmap expected = HeadlessPicture(&t);
    const MessageBoxLook box = LookOfMessageBox(640, 480, TDemoForm::kBoxText,
                                                TDemoForm::kBoxCaption, TDemoForm::kBoxFlags);

    DemoRun demo(screen.w, screen.h);
    XvfbHarness& x = demo.X();
    ASSERT_TRUE(demo.Reports("shown", "1"));
    ASSERT_TRUE(demo.Reports("switched", "1"));
    x.Click(t.button.X, t.button.Y);
    ASSERT_TRUE(demo.Reports("clicks", "1"));
    x.Click(t.panel.X, t.panel.Y);
    ASSERT_TRUE(demo.Reports("panelClicks", "1"));
    x.Click(kPanelCorner.X, kPanelCorner.Y);
    ASSERT_TRUE(demo.Reports("lastPress", "22,202"));
    EXPECT_EQ(demo.State()["panelClicks"], "1");
    x.Click(t.edit.X, t.edit.Y);
    x.Type(kTyped);
    ASSERT_TRUE(demo.Reports("text", kTyped));
    ASSERT_TRUE(demo.Reports("timerTicks", std::to_string(TDemoForm::kTimerTicks)));

    // The box is the toolkit's, drawn in the window: answered by a key, by a
    // click on a button and by its close box.
    struct BoxCase {
        const char* key; // or nothing: a click
        int button;      // -1: the close box
        int answer;
    };
    // The answers alternate, so that each one is seen to arrive; Yes comes last,
    // as on the headless picture.
    for (const BoxCase c :
         {BoxCase{"Escape", 0, IDNO}, BoxCase{nullptr, 0, IDYES}, BoxCase{nullptr, 1, IDNO},
          BoxCase{"Return", 0, IDYES}, BoxCase{nullptr, -1, IDNO}, BoxCase{"Return", 0, IDYES}}) {
        x.Click(t.message.X, t.message.Y);
        std::string why;
        ASSERT_TRUE(x.WaitForMessageBox(box, 20s, {}, &why)) << why;
        if (c.key) {
            x.Key(c.key);
        } else if (c.button >= 0) {
            x.Click(box.Button(c.button).X, box.Button(c.button).Y);
        } else {
            x.Click((box.closeBox.Left + box.closeBox.Right) / 2,
                    (box.closeBox.Top + box.closeBox.Bottom) / 2);
        }
        ASSERT_TRUE(demo.Reports("boxAnswer", std::to_string(c.answer)))
            << (c.key ? c.key : "a click");
    }
    x.Click(kBackground.X, kBackground.Y, 3);
    ASSERT_TRUE(demo.Reports("lastPress", "600,400"));
    EXPECT_EQ(demo.State()["lastButton"], "1");

    const std::string name = "demo-" + std::to_string(screen.w) + "x" + std::to_string(screen.h);
    const std::string shotPath = (ArtefactDir() / (name + ".png")).string();
    const TBitmap shot = x.Screenshot(shotPath);
    ASSERT_EQ(shot.Width(), screen.w);
    ASSERT_EQ(shot.Height(), screen.h);

    // Every desktop pixel, read in the middle of its scaled area, must be the
    // headless one. A smooth scale blends neighbours, so there only the pixels
    // amid their own colour (the 3×3 square around them alike) can be compared;
    // the form's flat areas give plenty of those.
    const DesktopLayout l = LayoutDesktop(640, 480, screen.w, screen.h);
    auto comparable = [&](int px, int y) {
        if (!l.Smooth()) return true;
        const std::uint32_t c = expected.ScanLine(y)[px] | 0xFF000000u;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = std::clamp(px + dx, 0, 639), ny = std::clamp(y + dy, 0, 479);
                if ((expected.ScanLine(ny)[nx] | 0xFF000000u) != c) return false;
            }
        return true;
    };
    TBitmap seen(640, 480);
    int wrong = 0, compared = 0;
    TPoint firstWrong{-1, -1};
    for (int y = 0; y < 480; ++y)
        for (int px = 0; px < 640; ++px) {
            const TPoint o = DesktopToOutput(l, px, y);
            const std::uint32_t got = shot.ScanLine(o.Y)[o.X] | 0xFF000000u;
            seen.MutableScanLine(y)[px] = got;
            if (!comparable(px, y)) continue;
            ++compared;
            if (got != (expected.ScanLine(y)[px] | 0xFF000000u) && wrong++ == 0)
                firstWrong = {px, y};
        }
    if (wrong) {
        pictures::SavePng(expected, (ArtefactDir() / (name + "-headless.png")).string());
        pictures::SavePng(seen, (ArtefactDir() / (name + "-seen.png")).string());
    }
    EXPECT_GT(compared, 640 * 480 / 2);
    EXPECT_EQ(wrong, 0) << "pixels differ from the headless picture, the first at " << firstWrong.X
                        << "," << firstWrong.Y << "; see " << name << "-*.png in " << ArtefactDir();
}

// Exact, ×2 filling the screen, ×2 with bars all round, and a smooth enlargement
// with bars left and right.
INSTANTIATE_TEST_SUITE_P(Screens, DemoOnScreen,
                         ::testing::Values(ScreenCase{640, 480}, ScreenCase{1280, 960},
                                           ScreenCase{1920, 1080}, ScreenCase{1366, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

TEST(DemoE2E, AMessageBoxBeforeAnyFormStandsAloneOnTheBlackDesktopAndTheProgramGoesOn) {
    SKIP_WITHOUT_XVFB();
    const MessageBoxLook box = LookOfMessageBox(1024, 768, "Okno ještě není.",
                                                TDemoForm::kBoxCaption, MB_OK | MB_ICONINFORMATION);
    DemoRun demo(1024, 768, {"--box-first"});
    demo.X().SetDesktopSize(1024, 768);
    std::string why;
    ASSERT_TRUE(
        demo.X().WaitForMessageBox(box, 20s, (ArtefactDir() / "demo-box-first.png").string(), &why))
        << why;
    const TBitmap shot = demo.X().Screenshot();
    EXPECT_EQ(shot.Pixel(5, 5), clBlack) << "nothing but the box on the desktop";
    EXPECT_EQ(shot.Pixel(1018, 762), clBlack);
    EXPECT_FALSE(demo.State().count("shown")) << "the form came before the box was answered";
    demo.X().Click(box.Button(0).X, box.Button(0).Y);
    ASSERT_TRUE(demo.Reports("shown", "1"));
    EXPECT_EQ(demo.State()["firstBox"], std::to_string(IDOK));
}

TEST(DemoE2E, ARefusedDisplaySwitchIsReportedAndTheFormIsCentredOnTheFullDesktop) {
    SKIP_WITHOUT_XVFB();
    const MessageBoxLook box = LookOfMessageBox(1024, 768, TDemoForm::kGraphicsCardText,
                                                TDemoForm::kBoxCaption, MB_ICONERROR);
    DemoRun demo(1024, 768, {}, {"TARVENA_REFUSE_DISPLAY_SWITCH=1"});
    demo.X().SetDesktopSize(1024, 768);
    std::string why;
    ASSERT_TRUE(demo.X().WaitForMessageBox(box, 20s, {}, &why))
        << "no message about the graphics card: " << why;
    demo.X().Key("Return");
    ASSERT_TRUE(demo.Reports("shown", "1"));
    EXPECT_EQ(demo.State()["switched"], "0");
    // The desktop stays 1024×768, unscaled, with the 640×480 form in its middle.
    demo.X().Click(192 + kBackground.X, 144 + kBackground.Y);
    EXPECT_TRUE(demo.Reports("lastPress", "792,544"));
}

TEST(DemoE2E, EscEndsTheProgram) {
    SKIP_WITHOUT_XVFB();
    DemoRun demo(640, 480);
    ASSERT_TRUE(demo.Reports("shown", "1"));
    demo.X().MoveTo(320, 240);
    demo.X().Key("Escape");
    const auto status = demo.X().Program().Wait(30s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

TEST(DemoE2E, WithoutADisplayItSaysSoAndEnds) {
    for (const std::string& display : {std::string(), std::string(":1999")}) {
        const RunResult r = RunProgram(
            {TOOLKIT_DEMO},
            {"DISPLAY=" + display, "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=dummy"},
            30s);
        EXPECT_EQ(r.exitCode, 1) << "DISPLAY='" << display << "'";
    }
}

} // namespace
