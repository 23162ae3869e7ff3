// A pupil's road through the whole program on the headless backend, on a freshly
// generated default installation: the same clicks as the road under Xvfb, but
// with the program's own state at hand, so a failing step says which one.
#include "HeadlessRoad.h"
#include "MessageBoxFlags.h"
#include "UMisc.h"
#include "USetup.h"
#include "UTest.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace road;

namespace {

// Between clicks the test reads the program's own state directly (TopScreen, TopicNo,
// ExampleCount, wndTest, RightCount, WrongCount), so each step's failure names that step.
TEST(RoadHeadless, FiveQuestionTestFromTheTitleToTheTableLeavesOneRecordAndFourLogLines) {
    GeneratedInstallation installation;
    ASSERT_TRUE(installation.Made()) << installation.ToolOutput();
    const std::string hd = installation.Hd();
    // Bytes of every regular file before the run; compared at the end to prove that only the two
    // files the road writes changed.
    const auto before = FolderContents(hd);

    // These bracket the click that records the game; CheckRoadFiles accepts log stamps from a
    // minute before the first to a minute after the second.
    std::time_t recordedFrom = 0, recordedTo = 0;
    // If the script stops before the table, this value stays and the later comparison with ""
    // fails instead of passing.
    std::string resWhileTableShown = "(not reached)";
    const ScriptedRun run = RunScripted(installation, [&](Robot& r) {
        ASSERT_EQ(TopScreen(), "wndHelp") << "the title page covers the topic screen at start";
        r.SaveScreenshot((ArtefactDir() / "headless-road-01-title.png").string());
        Click(r, kTopicScreenFree);
        ASSERT_EQ(TopScreen(), "wndSelect") << "a click closes the title page";

        Click(r, kTyp1);
        Click(r, kFirstTopic);
        ASSERT_EQ(TopScreen(), "wndSetup");
        EXPECT_EQ(int(TopicNo), 1);
        Click(r, kKindTest);
        Click(r, kCount5);
        Click(r, kName);
        r.Type("Eva");
        ASSERT_TRUE(wndSetup->PokrOn) << "kind, count and name switch continue on";
        r.SaveScreenshot((ArtefactDir() / "headless-road-02-setup.png").string());
        Click(r, kPokr);
        ASSERT_EQ(TopScreen(), "wndTest");
        EXPECT_EQ(int(ExampleCount), 5);

        // Right answers at odd positions, wrong ones at even: 3 right, 2 wrong.
        for (int position = 1; position <= 5; ++position) {
            // NextPos is one past the question shown: while question 1 is shown it is 2.
            ASSERT_EQ(wndTest->Test.NextPos, position + 1) << "question " << position << " shown";
            const TZaznam& shown = wndTest->Test.Records[wndTest->Test.Current];
            // Even positions take RightSlot % 3 + 1, which always differs from a slot of 1 to 3
            // (3→1, 1→2, 2→3); positions 1, 3 and 5 are right, giving 3 right and 2 wrong.
            const int slot = position % 2 ? shown.RightSlot : shown.RightSlot % 3 + 1;
            // The click returns once the program's one-second pause is over.
            Click(r, AnswerSpot(slot));
            // shown refers into Records, so it reads the choice stored for that very question.
            ASSERT_EQ(shown.ChosenSlot, slot) << "question " << position;
        }
        ASSERT_EQ(TopScreen(), "wndTestSum") << "five questions: the ten-place summary";

        Click(r, kKont);
        // The counts are checked only after kKont, which evaluates the game.
        EXPECT_EQ(int(RightCount), 3);
        EXPECT_EQ(int(WrongCount), 2);
        r.SaveScreenshot((ArtefactDir() / "headless-road-03-summary.png").string());
        recordedFrom = std::time(nullptr);
        Click(r, kPokr);
        recordedTo = std::time(nullptr);
        ASSERT_EQ(TopScreen(), "wndTabulka");
        r.SaveScreenshot((ArtefactDir() / "headless-road-04-table.png").string());
        // 1_a.res is already in the fresh installation, since `before` holds it, and it must still
        // be empty here.
        resWhileTableShown = ReadText(hd + "1_a.res");

        Click(r, kToolbarRight);
        ASSERT_EQ(TopScreen(), "wndSetup") << "the table leads back to the setup screen";
        Click(r, kToolbarRight);
        ASSERT_EQ(TopScreen(), "wndSelect");
        Click(r, kToolbarRight); // ibKonec; the box is answered Yes
    });
    EXPECT_TRUE(run.scriptRan);
    EXPECT_TRUE(run.endedByItself) << "the exit button and Yes end the program";
    EXPECT_EQ(run.exitCode, 0);
    // On a wrong count, the first box's text is printed to show what was asked.
    ASSERT_EQ(run.boxes.size(), 1u) << (run.boxes.empty() ? "" : run.boxes[0].text);
    EXPECT_EQ(run.boxes[0].text, "Chcete opravdu ukončit aplikaci?");
    EXPECT_EQ(run.boxes[0].flags, MB_ICONQUESTION | MB_YESNO);

    EXPECT_EQ(resWhileTableShown, "") << "the table file is written when the table is left";
    const RoadCounts counts = CheckRoadFiles(hd, "Eva", 5, recordedFrom, recordedTo);
    EXPECT_EQ(counts.right, 3);
    EXPECT_EQ(counts.wrong, 2);

    auto after = FolderContents(hd);
    EXPECT_EQ(after.size(), before.size()) << "no file comes or goes";
    // The two files the road writes take their old bytes, so the comparison covers every other
    // file.
    after["1_a.res"] = before.at("1_a.res");
    after["Vysledky.dat"] = before.at("Vysledky.dat");
    EXPECT_TRUE(after == before) << "nothing else in the installation folder changes";
}

} // namespace
