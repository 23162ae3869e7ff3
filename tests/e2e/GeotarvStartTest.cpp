// The real quiz under a private X server, on a freshly generated installation:
// the title page comes up, a second start ends at once without a window and
// leaves the first alone, and the pupil ends the program from the topic screen.
#include "Graphics.h"
#include "MessageBoxFlags.h"
#include "Paths.h"
#include "TempFolder.h"
#include "XvfbHarness.h"
#include "backend/sdl/DesktopScaling.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

// The build's programs (the build may name them; otherwise where CMake puts them).
#ifndef GEOTARV
#define GEOTARV TARVENA_BINARY_DIR "/src/app/geotarv"
#endif
#ifndef TARVENA_CONTENT
#define TARVENA_CONTENT TARVENA_BINARY_DIR "/tools/tarvena-content/tarvena-content"
#endif

namespace {

const std::string kTitle = "Tarvena Zeměpis";

fs::path ArtefactDir() {
    const fs::path dir = fs::path(TARVENA_BINARY_DIR) / "e2e-artefacts";
    fs::create_directories(dir);
    return dir;
}

// Desktop pixels (640×480) of the screen that differ from `expected`.
int DifferentPixels(const TBitmap& shot, const TBitmap& expected, const std::string& name) {
    const DesktopLayout l = LayoutDesktop(640, 480, shot.Width(), shot.Height());
    TBitmap seen(640, 480);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const TPoint o = DesktopToOutput(l, x, y);
            const std::uint32_t got = shot.ScanLine(o.Y)[o.X] | 0xFF000000u;
            seen.MutableScanLine(y)[x] = got;
            if (got != (expected.ScanLine(y)[x] | 0xFF000000u)) ++wrong;
        }
    if (wrong && !name.empty()) {
        pictures::SavePng(expected, (ArtefactDir() / (name + "-expected.png")).string());
        pictures::SavePng(seen, (ArtefactDir() / (name + "-seen.png")).string());
    }
    return wrong;
}

// The ids (decimal, as xdotool gives them) of every viewable window titled
// exactly `title`; xwininfo shows UTF-8 titles as they are.
std::vector<std::string> WindowsNamed(const XvfbHarness& x, const std::string& title) {
    const RunResult tree =
        RunProgram({"xwininfo", "-display", x.Display(), "-root", "-tree"}, {}, 30s);
    const std::string quoted = "\"" + title + "\":";
    std::vector<std::string> ids;
    std::istringstream in(tree.out);
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find(quoted);
        const std::size_t hex = line.find("0x");
        if (at == std::string::npos || hex == std::string::npos || hex > at) continue;
        const std::string id = line.substr(hex, line.find(' ', hex) - hex);
        const RunResult info =
            RunProgram({"xwininfo", "-display", x.Display(), "-id", id}, {}, 30s);
        if (info.out.find("IsViewable") != std::string::npos)
            ids.push_back(std::to_string(std::stoul(id, nullptr, 16)));
    }
    return ids;
}

class GeotarvOnXvfb : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!XvfbHarness::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(fs::exists(GEOTARV)) << "build the program first: " << GEOTARV;
        ASSERT_TRUE(fs::exists(TARVENA_CONTENT))
            << "build the content tool first: " << TARVENA_CONTENT;
        media = dir.path() / "media";
        hd = dir.path() / "hd";
        const RunResult made = RunProgram(
            {TARVENA_CONTENT, "--media", media.string(), "--install", hd.string()}, {}, 300s);
        ASSERT_EQ(made.exitCode, 0) << made.out;
        const fs::path config = dir.path() / "config" / "tarvena";
        fs::create_directories(config);
        std::ofstream(config / "TARVENA.INI", std::ios::binary)
            << "[ZEM]\r\nCD=" << media.string() << "/\r\nHD=" << hd.string() << "/\r\n";
        const fs::path run = dir.path() / "run";
        fs::create_directories(run);
        ::chmod(run.c_str(), 0700);
        // Its own configuration, and a single-instance token of its own.
        env = {"XDG_CONFIG_HOME=" + (dir.path() / "config").string(),
               "XDG_RUNTIME_DIR=" + run.string()};
        const auto titleFile = paths::Resolve(media.string() + "/BMP\\title.bmp");
        ASSERT_TRUE(titleFile) << "the installation has no title picture";
        title.LoadFromFile(titleFile->string());
        ASSERT_EQ(title.Width(), 640);
        ASSERT_EQ(title.Height(), 480);
    }

    TempFolder dir{"geotarv"};
    fs::path media, hd;
    std::vector<std::string> env;
    TBitmap title;
};

TEST_F(GeotarvOnXvfb, ShowsTheTitleRefusesASecondCopyAndEndsFromTheTopicScreen) {
    // ×2 with bars all round, so the title is compared pixel for pixel through a real scale.
    XvfbHarness x(1920, 1080);
    x.Launch({GEOTARV}, env);
    const auto window = x.WaitForProgramWindow(20s);
    ASSERT_TRUE(window) << "no window";
    x.SetDesktopSize(640, 480);
    EXPECT_EQ(WindowsNamed(x, kTitle), std::vector<std::string>{*window})
        << "its title bar names the quiz";

    // The title page fills the 640×480 desktop.
    int wrong = -1;
    const bool shown =
        WaitUntil([&] { return (wrong = DifferentPixels(x.Screenshot(), title, "")) == 0; }, 60s);
    if (!shown) DifferentPixels(x.Screenshot(), title, "geotarv-title");
    ASSERT_TRUE(shown) << wrong << " pixels differ; see geotarv-title-*.png in " << ArtefactDir();

    // A second start ends at once, silently, without a window.
    std::vector<std::string> secondEnv = x.Environment();
    secondEnv.insert(secondEnv.end(), env.begin(), env.end());
    ChildProcess second({GEOTARV}, {secondEnv, "", -1, false});
    const auto status = second.Wait(60s);
    ASSERT_TRUE(status) << "the second copy is still running";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_EQ(WindowsNamed(x, kTitle), std::vector<std::string>{*window});
    EXPECT_TRUE(x.Program().Running()) << "the first copy ended";
    EXPECT_EQ(DifferentPixels(x.Screenshot(), title, ""), 0) << "the first copy's screen changed";

    // A key closes the title; the topic screen lies beneath.
    x.MoveTo(320, 240);
    x.Key("space");
    ASSERT_TRUE(
        WaitUntil([&] { return DifferentPixels(x.Screenshot(), title, "") > 640 * 480 / 4; }, 60s))
        << "the title page stayed";

    // The end button of the topic screen asks for confirmation in the toolkit's
    // own box (this server has no core fonts); Yes ends the program in order.
    const MessageBoxLook question = LookOfMessageBox(640, 480, "Chcete opravdu ukončit aplikaci?",
                                                     kTitle, MB_YESNO | MB_ICONQUESTION);
    x.Click(546 + 91 / 2, 5 + 75 / 2);
    std::string why;
    ASSERT_TRUE(x.WaitForMessageBox(question, 20s,
                                    (ArtefactDir() / "geotarv-exit-question.png").string(), &why))
        << "no confirmation: " << why;
    EXPECT_EQ(WindowsNamed(x, kTitle), std::vector<std::string>{*window})
        << "no window of the system's";
    x.Click(question.Button(0).X, question.Button(0).Y);
    const auto end = x.Program().Wait(60s);
    ASSERT_TRUE(end) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(*end) && WEXITSTATUS(*end) == 0);
}

// Without a usable display the program says so plainly on standard error and
// ends at once with a failure, holding nothing: a later start with a display
// runs normally.
TEST_F(GeotarvOnXvfb, WithoutADisplayItSaysSoAndEndsLeavingTheNextStartFree) {
    const fs::path said = dir.path() / "stderr.txt";
    for (const std::string& display : {std::string(), std::string(":1999")}) {
        std::vector<std::string> noDisplay = env;
        noDisplay.insert(noDisplay.end(), {"DISPLAY=" + display, "WAYLAND_DISPLAY=",
                                           "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=dummy"});
        ChildProcess p({GEOTARV}, {noDisplay, said.string(), -1, false, true});
        const auto status = p.Wait(30s);
        ASSERT_TRUE(status) << "with DISPLAY='" << display << "' the program is still running";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0)
            << "DISPLAY='" << display << "': wait status " << *status;
        std::ifstream in(said);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(
            text.find(
                "Tarvena Zeměpis: Program nelze spustit, protože nemá kde zobrazit své okno."),
            std::string::npos)
            << "DISPLAY='" << display << "' said: " << text;
    }
    XvfbHarness x(640, 480);
    x.Launch({GEOTARV}, env);
    EXPECT_TRUE(x.WaitForProgramWindow(30s)) << "the next start with a display shows no window";
}

} // namespace
