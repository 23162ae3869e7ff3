// Every picture the program really asks for, on every screen a pupil can reach
// so far, exists in the generated default installation and is listed in its
// manifest: no screen can meet "Cannot open file" there. The list of paths is
// the program's own (the toolkit reports each picture file it opens), gathered
// while the headless program is driven through the topic screen, every topic's
// setup, every kind and count, tests of every length with both summaries, the
// results table and every help page.
#include "HeadlessRoad.h"
#include "Paths.h"
#include "PictureLoadObserver.h"
#include "UHelp.h"
#include "UMisc.h"
#include "USelect.h"
#include "USetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

using namespace road;

namespace {

// Paths compared as the program's file system does: separators and letter case aside.
std::string Key(std::string path) {
    for (char& c : path)
        c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return path;
}

// The first column of manifest.txt: every file of the media tree.
std::set<std::string> ManifestKeys(const std::string& media) {
    std::set<std::string> keys;
    std::ifstream in(media + "manifest.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        keys.insert(Key(line.substr(0, line.find('\t'))));
    }
    return keys;
}

constexpr Spot kHeader{5 + 270, 5 + 37}; // imgZahlavi of the topic and setup screens
constexpr Spot kTitul{119, 40};          // the title strip of the game screens
constexpr Spot kTab{455 + 45, 5 + 37};
constexpr int kGroupTops[] = {140, 201, 262, 323, 384};
constexpr Spot kKinds[] = {
    {311 + 76, 248 + 36}, {464 + 76, 248 + 36}, {464 + 76, 321 + 35}, {311 + 76, 321 + 35}};
struct CountSpot {
    int count;
    Spot spot;
};
constexpr CountSpot kCounts[] = {{20, {134 + 21, 415 + 14}},
                                 {15, {209 + 21, 376 + 14}},
                                 {10, {210 + 21, 299 + 14}},
                                 {5, kCount5}};

// Keeps the observer only for one run.
struct Observing {
    explicit Observing(std::vector<std::string>& into) {
        pictures::SetLoadObserver([&into](const std::string& path) { into.push_back(path); });
    }
    ~Observing() { pictures::SetLoadObserver({}); }
};

// Opens a help page with `opener` and closes it again with a click.
void HelpPageAndBack(Robot& r, Spot opener, const std::string& screen) {
    Click(r, opener);
    ASSERT_EQ(TopScreen(), "wndHelp") << "no help page from " << screen;
    Click(r, kTopicScreenFree);
    ASSERT_EQ(TopScreen(), screen);
}

void TableAndBack(Robot& r, const std::string& screen) {
    Click(r, kTab);
    ASSERT_EQ(TopScreen(), "wndTabulka") << "from " << screen;
    Click(r, kToolbarRight);
    ASSERT_EQ(TopScreen(), screen);
}

TEST(LoadedPictures, EveryPictureTheScreensLoadIsInTheGeneratedManifestAndOnDisk) {
    GeneratedInstallation installation;
    ASSERT_TRUE(installation.Made()) << installation.ToolOutput();
    const std::string media = installation.Media();

    std::vector<std::string> loaded;
    ScriptedRun run;
    {
        Observing observing(loaded);
        run = RunScripted(installation, [&](Robot& r) {
            // The title page, then the authors' page from the topic screen's header.
            Click(r, kTopicScreenFree);
            ASSERT_EQ(TopScreen(), "wndSelect");
            HelpPageAndBack(r, kHeader, "wndSelect");

            // Every group, every topic's setup screen with its help page.
            int topic = 0;
            for (int group = 1; group <= 5; ++group) {
                Click(r, {8 + 150, kGroupTops[group - 1] + 26});
                for (int p = 1; p <= 6; ++p) {
                    TControl* button = r.FindControl("wndSelect", "Hra" + std::to_string(p));
                    ASSERT_NE(button, nullptr);
                    if (button->Height() == 0) continue; // not used by this group
                    r.Click(button);
                    ASSERT_EQ(TopScreen(), "wndSetup") << "group " << group << ", button " << p;
                    EXPECT_EQ(int(TopicNo), ++topic);
                    HelpPageAndBack(r, kHeader, "wndSetup");
                    Click(r, kToolbarRight);
                    ASSERT_EQ(TopScreen(), "wndSelect");
                }
            }
            EXPECT_EQ(topic, 18);

            // Topic 1: every kind and count, then a test of each length through
            // its summary, with the help pages and the table on the way.
            Click(r, kTyp1);
            Click(r, kFirstTopic);
            ASSERT_EQ(TopScreen(), "wndSetup");
            for (Spot kind : kKinds)
                Click(r, kind);
            for (const CountSpot& c : kCounts)
                Click(r, c.spot);
            Click(r, kKindTest);
            Click(r, kName);
            r.Type("Eva");
            for (const CountSpot& c : kCounts) {
                Click(r, c.spot);
                ASSERT_TRUE(wndSetup->PokrOn);
                Click(r, kPokr);
                ASSERT_EQ(TopScreen(), "wndTest") << c.count << " questions";
                HelpPageAndBack(r, kTitul, "wndTest");
                TableAndBack(r, "wndTest");
                for (int position = 1; position <= c.count; ++position)
                    Click(r, AnswerSpot(position % 3 + 1));
                const std::string summary = c.count > 10 ? "wndTestSum2" : "wndTestSum";
                ASSERT_EQ(TopScreen(), summary) << c.count << " questions";
                HelpPageAndBack(r, kTitul, summary);
                TableAndBack(r, summary);
                Click(r, kKont);
                Click(r, kPokr);
                ASSERT_EQ(TopScreen(), "wndTabulka");
                Click(r, kToolbarRight);
                ASSERT_EQ(TopScreen(), "wndSetup");
            }

            // The help pages of the other games (their screens come later).
            for (int page = 2; page <= 4; ++page) {
                wndHelp->ShowPage(page);
                r.Pump();
                ASSERT_EQ(TopScreen(), "wndHelp");
                Click(r, kTopicScreenFree);
            }

            Click(r, kToolbarRight);
            ASSERT_EQ(TopScreen(), "wndSelect");
            Click(r, kToolbarRight);
        });
    }
    EXPECT_TRUE(run.scriptRan);
    EXPECT_TRUE(run.endedByItself);
    EXPECT_EQ(run.exitCode, 0);
    for (const auto& box : run.boxes)
        EXPECT_EQ(box.text, "Chcete opravdu ukončit aplikaci?") << "an unexpected message";

    const std::set<std::string> manifest = ManifestKeys(media);
    ASSERT_GT(manifest.size(), 100u) << "manifest.txt missing or nearly empty";

    std::set<std::string> asked; // relative to the media root, as the program wrote them
    for (const std::string& path : loaded) {
        ASSERT_EQ(path.rfind(media, 0), 0u) << path << " is not under the media root";
        asked.insert(path.substr(media.size()));
    }
    for (const std::string& rel : asked) {
        EXPECT_TRUE(manifest.count(Key(rel))) << rel << " is not in manifest.txt";
        EXPECT_TRUE(paths::Resolve(media + rel).has_value()) << rel << " is not on disk";
    }
    for (const auto& sound : run.sounds) {
        ASSERT_EQ(sound.path.rfind(media, 0), 0u) << sound.path;
        const std::string rel = sound.path.substr(media.size());
        EXPECT_TRUE(manifest.count(Key(rel))) << rel << " is not in manifest.txt";
        EXPECT_TRUE(paths::Resolve(sound.path).has_value()) << rel << " is not on disk";
    }

    // The walk reached every part it set out to: a picture from each.
    std::set<std::string> askedKeys;
    for (const std::string& rel : asked)
        askedKeys.insert(Key(rel));
    for (const char* expected :
         {"BMP\\title.bmp", "BMP\\help\\autori.bmp", "BMP\\help\\setup.bmp", "BMP\\help\\1.bmp",
          "BMP\\help\\4.bmp", "BMP\\help\\testsum.bmp", "bmp\\setup\\bckg18.bmp", "BMP\\1bck1.bmp",
          "BMP\\sum_5.bmp", "BMP\\sum_10.bmp", "BMP\\sum_15.bmp", "BMP\\sum_20.bmp",
          "BMP\\table.bmp", "bmp\\check_ok.bmp"})
        EXPECT_TRUE(askedKeys.count(Key(expected))) << expected << " was never asked for";
    std::printf("[pictures] %zu different pictures asked for, %zu files in the manifest\n",
                asked.size(), manifest.size());
}

} // namespace
