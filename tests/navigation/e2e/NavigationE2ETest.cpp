// A pupil's road in the real program under Xvfb, on the default installation:
// a group, a topic, a kind, a count and a name with Czech letters, after which
// the continue and print buttons have played their animations to the end.
#include "FileBytes.h"
#include "Graphics.h"
#include "ScreenPixels.h"
#include "TempFolder.h"
#include "XvfbHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using pixels::Load;
using pixels::Mismatches;
using pixels::Near;

fs::path ArtefactDir() {
    const fs::path dir = fs::path(TARVENA_BINARY_DIR) / "e2e-artefacts";
    fs::create_directories(dir);
    return dir;
}

// The share of `expected`'s pixels (every fourth in each direction) that the
// screen shows at the same place of the 640×480 desktop.
double Likeness(const XvfbHarness& x, const TBitmap& shot, const TBitmap& expected) {
    int same = 0, all = 0;
    for (int y = 0; y < expected.Height(); y += 4)
        for (int xx = 0; xx < expected.Width(); xx += 4, ++all) {
            const TPoint p = x.ToScreen(xx, y);
            if (Near(shot.Pixel(p.X, p.Y), expected.Pixel(xx, y))) ++same;
        }
    return all ? double(same) / all : 0.0;
}

TBitmap Frame(const std::string& stripPath, int frameWidth, int frame) {
    TBitmap strip;
    strip.LoadFromFile(stripPath);
    TBitmap out(frameWidth, strip.Height());
    out.Canvas().CopyRect(Rect(0, 0, frameWidth, strip.Height()), strip.Canvas(),
                          Rect(frame * frameWidth, 0, (frame + 1) * frameWidth, strip.Height()));
    return out;
}

TEST(NavigationOnXvfb, TopicKindCountAndACzechNameSwitchContinueAndPrintOn) {
    if (!XvfbHarness::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    TempFolder dir;
    const std::string media = dir.str() + "/media/";
    const std::string hd = dir.str() + "/hd/";
    const RunResult made = RunProgram({TARVENA_CONTENT, "--media", media, "--install", hd}, {},
                                      std::chrono::seconds(60));
    ASSERT_EQ(made.exitCode, 0) << made.out;
    dir.Write("config/tarvena/TARVENA.INI", "[ZEM]\r\nCD=" + media + "\r\nHD=" + hd + "\r\n");

    // The desktop fills the screen exactly: the animations' last frames are
    // compared pixel for pixel.
    XvfbHarness x(640, 480);
    x.SetDesktopSize(640, 480);
    // A runtime folder of its own, so a quiz running elsewhere on the machine
    // (one copy at a time) cannot make this one end at once.
    const std::string runtime = dir.str() + "/run";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    x.Launch({GEOTARV}, {"XDG_CONFIG_HOME=" + dir.str() + "/config", "XDG_RUNTIME_DIR=" + runtime});
    ASSERT_TRUE(x.WaitForProgramWindow(60s).has_value()) << "waited for the program's window";

    // The title page covers everything until it is clicked away, which works
    // once every screen exists; the topic screen's own background then shows.
    TBitmap background;
    background.LoadFromFile(media + "BMP/select/bckg.bmp");
    // Points between the group column and the topic column, free of controls.
    const TPoint probes[] = {{316, 120}, {316, 300}, {316, 450}};
    int attempt = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // A new point each time: a pointer that does not move never reports
            // having arrived.
            x.Click(probes[0].X, probes[0].Y + (++attempt % 2));
            const TBitmap shot = x.Screenshot();
            for (const TPoint& probe : probes) {
                const TPoint p = x.ToScreen(probe.X, probe.Y);
                if (!Near(shot.Pixel(p.X, p.Y), background.Pixel(probe.X, probe.Y))) return false;
            }
            return true;
        },
        60s))
        << "waited for the title page to give way to the topic screen";

    // Group 3, its second topic (Africa), the matching game, 10 examples.
    x.Click(8 + 150, 262 + 26);
    TBitmap topic;
    topic.LoadFromFile(media + "BMP/select/r_08_0.bmp");
    x.Click(333 + 150, 205 + topic.Height() / 2);
    // The topic screen waits a moment before the setup screen replaces it; a
    // click made meanwhile would still land on the topic screen. So the next
    // clicks wait until the setup screen is there (a loaded machine may take long).
    TBitmap setup;
    setup.LoadFromFile(media + "bmp/setup/bckg8.bmp");
    TBitmap topics;
    topics.LoadFromFile(media + "BMP/select/bckg.bmp");
    double likeSetup = 0, likeTopics = 0;
    const fs::path setupShot = ArtefactDir() / "navigation-setup-shown.png";
    ASSERT_TRUE(WaitUntil(
        [&] {
            const TBitmap shot = x.Screenshot(setupShot.string());
            likeSetup = Likeness(x, shot, setup);
            likeTopics = Likeness(x, shot, topics);
            return likeSetup > 0.5 && likeSetup > likeTopics + 0.2;
        },
        60s))
        << "waited for the setup screen of topic 8: it shows " << static_cast<int>(likeSetup * 100)
        << " % of its background and " << static_cast<int>(likeTopics * 100)
        << " % of the topic screen's; see " << setupShot;
    x.Click(464 + 76, 248 + 36);
    x.Click(210 + 21, 299 + 14);
    x.Type("Čížek Šťastný");

    const TBitmap pokr = Frame(media + "BMP/setup/pokracuj.bmp", 94, 22);
    const TBitmap tisk = Frame(media + "BMP/setup/tiskni.bmp", 96, 22);
    const fs::path shotPath = ArtefactDir() / "navigation-setup-ready.png";
    int pokrWrong = -1, tiskWrong = -1;
    bool ready = WaitUntil(
        [&] {
            const TBitmap shot = x.Screenshot(shotPath.string());
            pokrWrong = Mismatches(x, shot, pokr, 526, 457);
            tiskWrong = Mismatches(x, shot, tisk, 24, 457);
            return pokrWrong == 0 && tiskWrong == 0;
        },
        60s);
    EXPECT_TRUE(ready) << "waited for the last frames of the continue and print animations: "
                       << pokrWrong << " and " << tiskWrong << " pixels differ; see " << shotPath;
    EXPECT_TRUE(x.Program().Running());
}

} // namespace
