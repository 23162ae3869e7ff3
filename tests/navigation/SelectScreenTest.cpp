// The topic selection screen: groups, the topic column, choosing a topic, the
// authors' page and the confirmation before the program ends.
#include "MessageBoxFlags.h"
#include "ScreenHarness.h"

#include <vector>

namespace {

using SelectScreen = ScreenHarness;

std::string GroupPicture(int group, int state) {
    return "BMP/select/l_" + std::to_string(group) + "_" + std::to_string(state) + ".bmp";
}
std::string TopicPicture(int topic, int state) {
    return "BMP/select/r_" + MediaFixture::Topic2(topic) + "_" + std::to_string(state) + ".bmp";
}

TEST_F(SelectScreen, StartsWithTheSharedDefaultsNormalGroupsAndNoTopicToClick) {
    EXPECT_EQ(TopicNo, 1);
    EXPECT_EQ(ExampleCount, 5);
    EXPECT_EQ(PupilName, "");
    EXPECT_EQ(wndSelect->SelectedGroup, 0);
    for (int g = 1; g <= 5; ++g) {
        EXPECT_EQ(Shown(wndSelect->Typ[g]), media_.Color(GroupPicture(g, 0))) << g;
        EXPECT_EQ(SeenOn(wndSelect->Typ[g]), media_.Color(GroupPicture(g, 0))) << g;
    }
    for (int p = 1; p <= 6; ++p)
        EXPECT_EQ(wndSelect->Hra[p]->Height(), 0) << p;
    EXPECT_EQ(SeenOn(wndSelect->ibKonec), media_.Color("BMP/select/mkone.bmp"));

    // The painted background shows where no control lies, also where the first
    // topic button will be; a click there does nothing.
    const TColor background = media_.Color("BMP/select/bckg.bmp");
    EXPECT_EQ(SeenAt(wndSelect, 320, 470), background);
    EXPECT_EQ(SeenAt(wndSelect, 480, 160), background);
    const TPoint firstTopic = wndSelect->ClientToScreen({480, 160});
    robot().Click(firstTopic.X, firstTopic.Y);
    EXPECT_FALSE(wndSetup->Visible());
    EXPECT_TRUE(wndSelect->Visible());
    EXPECT_EQ(TopicNo, 1);
}

struct GroupCase {
    int group;
    std::vector<int> tops; // of Hra1.. in use
    int firstTopic;
};
const GroupCase kGroupCases[] = {
    {1, {140, 241, 333}, 1},       {2, {140, 241, 333}, 4},  {3, {140, 205, 260, 315, 370}, 7},
    {4, {140, 219, 287, 355}, 12}, {5, {140, 241, 333}, 16},
};

// Group after group, so every switch from a longer column to a shorter one
// (3 to 4, 4 to 5) is covered too.
TEST_F(SelectScreen, EachGroupShowsExactlyItsTopicsInItsColumn) {
    for (const GroupCase& c : kGroupCases) {
        SCOPED_TRACE("group " + std::to_string(c.group));
        robot().Click(wndSelect->Typ[c.group]);
        EXPECT_EQ(wndSelect->SelectedGroup, c.group);
        for (int g = 1; g <= 5; ++g) {
            EXPECT_EQ(SeenOn(wndSelect->Typ[g]),
                      media_.Color(GroupPicture(g, g == c.group ? 1 : 0)))
                << "group picture " << g;
        }
        const int used = static_cast<int>(c.tops.size());
        for (int p = 1; p <= 6; ++p) {
            TImageButton* hra = wndSelect->Hra[p];
            if (p > used) {
                EXPECT_EQ(hra->Height(), 0) << "Hra" << p;
                continue;
            }
            const int topic = c.firstTopic + p - 1;
            EXPECT_EQ(hra->BoundsRect(),
                      Bounds(333, c.tops[p - 1], 300, MediaFixture::TopicHeight(topic)))
                << "Hra" << p;
            EXPECT_EQ(SeenOn(hra), media_.Color(TopicPicture(topic, 0))) << "Hra" << p;
        }
    }
}

TEST_F(SelectScreen, TopicButtonsShowTheirHoverPicture) {
    robot().Click(wndSelect->Typ4);
    robot().MoveTo(wndSelect->Hra2);
    EXPECT_EQ(SeenOn(wndSelect->Hra2), media_.Color(TopicPicture(13, 1)));
    robot().MoveTo(wndSelect->Hra3);
    EXPECT_EQ(SeenOn(wndSelect->Hra2), media_.Color(TopicPicture(13, 0)));
    EXPECT_EQ(SeenOn(wndSelect->Hra3), media_.Color(TopicPicture(14, 1)));
}

TEST_F(SelectScreen, GroupOneAfterGroupThreeLeavesNoTraceOfTheFourthAndFifthTopic) {
    robot().Click(wndSelect->Typ3);
    robot().MoveTo(wndSelect->Hra5); // hovered, so its hover picture was shown last
    // Points of the two buttons that group 1's column leaves free.
    const TPoint fourth = wndSelect->Hra4->ClientToScreen({150, 10});
    const TPoint fifth = wndSelect->Hra5->ClientToScreen({150, 40});

    robot().Click(wndSelect->Typ1);
    const TColor background = media_.Color("BMP/select/bckg.bmp");
    EXPECT_EQ(wndSelect->Hra4->Height(), 0);
    EXPECT_EQ(wndSelect->Hra5->Height(), 0);
    EXPECT_EQ(robot().PixelAt(fourth.X, fourth.Y), background);
    EXPECT_EQ(robot().PixelAt(fifth.X, fifth.Y), background);
    // Passing over their old places and clicking there brings nothing back.
    robot().MoveTo(fourth.X, fourth.Y);
    robot().MoveTo(fifth.X, fifth.Y);
    robot().Click(fifth.X, fifth.Y);
    EXPECT_EQ(robot().PixelAt(fifth.X, fifth.Y), background);
    EXPECT_FALSE(wndSetup->Visible());
    EXPECT_EQ(TopicNo, 1);
    // The three topics of group 1 are where they belong.
    EXPECT_EQ(wndSelect->Hra1->Top(), 140);
    EXPECT_EQ(wndSelect->Hra2->Top(), 241);
    EXPECT_EQ(wndSelect->Hra3->Top(), 333);
    EXPECT_EQ(SeenOn(wndSelect->Hra3), media_.Color(TopicPicture(3, 0)));
}

struct TopicCase {
    int group, button, topic;
};

TEST_F(SelectScreen, ATopicIsItsPositionPlusTheGroupOffsetAndOpensTheSetupWithItsBackground) {
    const TopicCase cases[] = {{4, 2, 13}, {5, 1, 16}, {3, 5, 11}, {1, 1, 1},
                               {2, 3, 6},  {3, 1, 7},  {4, 4, 15}, {5, 3, 18}};
    for (const TopicCase& c : cases) {
        SCOPED_TRACE("group " + std::to_string(c.group) + " button " + std::to_string(c.button));
        ChooseTopic(c.group, c.button);
        EXPECT_EQ(TopicNo, c.topic);
        EXPECT_TRUE(wndSetup->Visible());
        EXPECT_FALSE(wndSelect->Visible());
        EXPECT_EQ(SeenAt(wndSetup, 320, 200),
                  media_.Color("BMP/setup/bckg" + std::to_string(c.topic) + ".bmp"));

        robot().Click(wndSetup->ibZpet);
        EXPECT_TRUE(wndSelect->Visible());
        EXPECT_FALSE(wndSetup->Visible());
    }
}

TEST_F(SelectScreen, BackFromTheSetupWaitsThenShowsTheTopicScreenAsItWasLeft) {
    ChooseTopic(3, 4);
    const std::uint32_t before = Now();
    robot().Click(wndSetup->ibZpet);
    EXPECT_GE(Now() - before, 100u);
    EXPECT_TRUE(wndSelect->Visible());
    EXPECT_FALSE(wndSetup->Visible());
    EXPECT_EQ(wndSelect->SelectedGroup, 3);
    EXPECT_EQ(SeenOn(wndSelect->Typ3), media_.Color(GroupPicture(3, 1)));
    EXPECT_EQ(SeenOn(wndSelect->Hra5), media_.Color(TopicPicture(11, 0)));
    EXPECT_EQ(SeenAt(wndSelect, 320, 470), media_.Color("BMP/select/bckg.bmp"));
}

TEST_F(SelectScreen, TheHeaderOpensTheAuthorsPage) {
    robot().Click(wndSelect->imgZahlavi);
    ASSERT_TRUE(wndHelp->Visible());
    EXPECT_EQ(SeenAt(wndHelp, 320, 240), media_.Color("BMP/help/autori.bmp"));
}

TEST_F(SelectScreen, TheCloseButtonWaitsThenAsksAndNoLeavesEverythingAsItWas) {
    robot().Click(wndSelect->Typ2);
    robot().AnswerNextBox(IDNO);
    const std::uint32_t before = Now();
    robot().Click(wndSelect->ibKonec);

    ASSERT_EQ(robot().Boxes().size(), 1u);
    const auto& box = robot().Boxes()[0];
    EXPECT_EQ(box.text, "Chcete opravdu ukončit aplikaci?");
    EXPECT_EQ(box.caption, "Tarvena Zeměpis");
    EXPECT_EQ(box.flags, MB_ICONQUESTION | MB_YESNO);
    EXPECT_GE(box.tick - before, 100u);
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(wndSelect->Visible());
    EXPECT_EQ(wndSelect->SelectedGroup, 2);
    EXPECT_EQ(SeenOn(wndSelect->Hra1), media_.Color(TopicPicture(4, 0)));
}

TEST_F(SelectScreen, TheCloseButtonWithYesEndsTheProgram) {
    robot().AnswerNextBox(IDYES);
    robot().Click(wndSelect->ibKonec);
    ASSERT_EQ(robot().Boxes().size(), 1u);
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(SelectScreen, EveryAttemptToCloseAsksAgain) {
    robot().AnswerNextBox(IDNO);
    wndSelect->Close();
    EXPECT_FALSE(Application->Terminated());
    robot().AnswerNextBox(IDNO);
    wndSelect->Close();
    EXPECT_FALSE(Application->Terminated());
    robot().AnswerNextBox(IDYES);
    wndSelect->Close();
    EXPECT_TRUE(Application->Terminated());
    ASSERT_EQ(robot().Boxes().size(), 3u);
    for (const auto& box : robot().Boxes())
        EXPECT_EQ(box.text, "Chcete opravdu ukončit aplikaci?");
}

// The window's own close request (its close button, Alt+F4) is one more attempt.
TEST_F(SelectScreen, AWindowCloseRequestAsksTooAndEndsOnlyOnYes) {
    InputEvent close;
    close.type = InputEvent::Type::CloseRequest;
    robot().AnswerNextBox(IDNO);
    backend().Schedule(Now(), close);
    robot().Pump();
    ASSERT_EQ(robot().Boxes().size(), 1u);
    EXPECT_EQ(robot().Boxes()[0].text, "Chcete opravdu ukončit aplikaci?");
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(wndSelect->Visible());

    robot().AnswerNextBox(IDYES);
    backend().Schedule(Now(), close);
    robot().Pump();
    ASSERT_EQ(robot().Boxes().size(), 2u);
    EXPECT_TRUE(Application->Terminated());
}

} // namespace
