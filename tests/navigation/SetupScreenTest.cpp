// The setup screen: its pictures, the kind, count and name choices, the rules by
// which the continue and print buttons switch on and off, and starting a test.
#include "FileBytes.h"
#include "MessageBoxFlags.h"
#include "ScreenHarness.h"

#include <vector>

namespace {

using SetupScreen = ScreenHarness;

std::string SetupPic(const std::string& file) {
    return "BMP/setup/" + file;
}

TEST_F(SetupScreen, ControlsSitWhereTheScreenPlacesThem) {
    struct Place {
        const char* name;
        TRect bounds;
        int tag;
        TCursor cursor;
    };
    const Place places[] = {
        {"Pozadi", Bounds(0, 0, 640, 480), 0, crDefault},
        {"imgZahlavi", Bounds(5, 5, 539, 75), 0, 3},
        {"ibZpet", Bounds(546, 5, 91, 75), 0, 2},
        {"imgHra1", Bounds(311, 248, 152, 72), 1, 2},
        {"imgHra2", Bounds(464, 248, 152, 72), 2, 2},
        {"imgHra3", Bounds(464, 321, 152, 72), 3, 2},
        {"imgHra4", Bounds(311, 321, 152, 72), 4, 2},
        {"img5", Bounds(134, 259, 43, 29), 5, 2},
        {"img10", Bounds(210, 299, 43, 29), 10, 2},
        {"img15", Bounds(209, 376, 43, 29), 15, 2},
        {"img20", Bounds(134, 415, 43, 29), 20, 2},
        {"imgPriklady", Bounds(107, 299, 95, 100), 0, 1},
        {"Tisk", Bounds(24, 457, 96, 23), 0, 2},
        {"Pokr", Bounds(526, 457, 94, 23), 0, 2},
        {"Nahled", Bounds(336, 88, 297, 73), 0, crDefault},
        {"edJmeno", Bounds(399, 419, 193, 20), 0, 2},
    };
    for (const Place& p : places) {
        TControl* c = robot().FindControl("wndSetup", p.name);
        ASSERT_NE(c, nullptr) << p.name;
        EXPECT_EQ(c->BoundsRect(), p.bounds) << p.name;
        EXPECT_EQ(c->Tag, p.tag) << p.name;
        EXPECT_EQ(c->Cursor(), p.cursor) << p.name;
    }
    EXPECT_FALSE(wndSetup->Tisk->Enabled());
    EXPECT_FALSE(wndSetup->Pokr->Enabled());
    EXPECT_TRUE(wndSetup->Nahled->Stretch());
    EXPECT_EQ(wndSetup->edJmeno->Font().Height(), -16);
    EXPECT_EQ(wndSetup->edJmeno->MaxLength, 0);
    EXPECT_EQ(Shown(wndSetup->imgPriklady), media_.Color(SetupPic("sipka_5.bmp")));
    EXPECT_EQ(wndSetup->ibZpet->Pict().Pixel(0, 0), media_.Color(SetupPic("mzpet.bmp")));
    EXPECT_EQ(wndSetup->ibZpet->OnPict().Pixel(0, 0), media_.Color(SetupPic("mzpeth.bmp")));
    for (const char* name : {"ibZpet", "imgHra1", "imgHra4", "img5", "img20", "Tisk", "Pokr"}) {
        auto* c = robot().FindControl("wndSetup", name);
        std::string click, enter;
        if (auto* b = dynamic_cast<TImageButton*>(c)) click = b->ClickZvuk(), enter = b->OnZvuk();
        if (auto* e = dynamic_cast<TExtImage*>(c)) click = e->ClickZvuk(), enter = e->OnZvuk();
        EXPECT_EQ(click, ClickSoundPath) << name;
        EXPECT_EQ(enter, EnterSoundPath) << name;
    }
}

TEST_F(SetupScreen, KindThenCountThenNameSwitchesPrintThenContinueAndStartsTheTest) {
    ChooseTopic(4, 2);
    WriteTestQuestions(13, 12);

    robot().Click(wndSetup->imgHra1);
    EXPECT_EQ(GameKind, 1);
    EXPECT_EQ(ShownFile(wndSetup->imgHra1), SetupPic("1_1.bmp"));
    EXPECT_EQ(ShownFile(wndSetup->imgHra2), SetupPic("2_0.bmp"));
    EXPECT_EQ(ShownFile(wndSetup->imgHra3), SetupPic("3_0.bmp"));
    EXPECT_EQ(ShownFile(wndSetup->imgHra4), SetupPic("4_0.bmp"));
    EXPECT_EQ(PokrFrame(), -1);
    EXPECT_EQ(TiskFrame(), -1);

    std::uint32_t before = Now();
    robot().Click(wndSetup->img10);
    EXPECT_GE(Now() - before, 23u * 20u);
    EXPECT_EQ(TiskFrame(), 22);
    EXPECT_TRUE(wndSetup->Tisk->Enabled());
    EXPECT_EQ(SeenOn(wndSetup->Tisk), media_.Color(SetupPic("tiskni.bmp"), 22));
    EXPECT_EQ(PokrFrame(), -1);
    EXPECT_FALSE(wndSetup->Pokr->Enabled());
    EXPECT_EQ(ShownFile(wndSetup->img10), SetupPic("10_1.bmp"));
    for (TExtImage* other : {wndSetup->img5, wndSetup->img15, wndSetup->img20})
        EXPECT_EQ(ShownFile(other), SetupPic(std::to_string(other->Tag) + "_0.bmp"));
    EXPECT_EQ(SeenOn(wndSetup->imgPriklady), media_.Color(SetupPic("sipka_10.bmp")));

    // The name field has the keyboard as soon as the screen shows.
    before = Now();
    robot().Type("E");
    EXPECT_GE(Now() - before, 23u * 20u);
    EXPECT_EQ(PokrFrame(), 22);
    EXPECT_TRUE(wndSetup->Pokr->Enabled());
    EXPECT_EQ(SeenOn(wndSetup->Pokr), media_.Color(SetupPic("pokracuj.bmp"), 22));
    robot().Type("va ");
    EXPECT_EQ(PupilName, "Eva "); // blanks kept once the name counts

    robot().Click(wndSetup->Pokr);
    EXPECT_EQ(ExampleCount, 10);
    EXPECT_EQ(RightCount, 0);
    EXPECT_EQ(WrongCount, 0);
    EXPECT_TRUE(wndTest->Visible());
    EXPECT_TRUE(wndSetup->Visible()); // covered by the test screen, not hidden
    EXPECT_EQ(SeenAt(wndTest, 320, 440), media_.Color("BMP/1bck_q.bmp"));
}

TEST_F(SetupScreen, NameThenCountThenKindAnimatesContinueFirstThenPrint) {
    ChooseTopic(1, 2);
    TypeName("Eva");
    EXPECT_EQ(PokrFrame(), 23); // the switched-off look
    EXPECT_FALSE(wndSetup->Pokr->Enabled());
    EXPECT_EQ(TiskFrame(), -1);
    robot().Click(wndSetup->img5);
    EXPECT_EQ(PokrFrame(), 23);
    EXPECT_EQ(TiskFrame(), -1);

    // Sample both buttons every 10 ms while the kind click runs.
    struct Sample {
        std::uint32_t tick;
        int pokr, tisk;
    };
    std::vector<Sample> samples;
    TTimer* sampler = Application->Make<TTimer>("sampler");
    sampler->SetInterval(10);
    sampler->OnTimer = [&](TObject*) { samples.push_back({Now(), PokrFrame(), TiskFrame()}); };
    sampler->SetEnabled(true);
    robot().Advance(5); // samples fall between frame changes, never on one
    const std::uint32_t before = Now();
    robot().Click(wndSetup->imgHra2);
    sampler->SetEnabled(false);

    EXPECT_GE(Now() - before, 2u * 23u * 20u);
    EXPECT_EQ(PokrFrame(), 22);
    EXPECT_EQ(TiskFrame(), 22);
    ASSERT_GE(samples.size(), 60u);
    bool sawContinueAlone = false, sawPrintAfterContinue = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        SCOPED_TRACE("sample at " + std::to_string(s.tick - before) + " ms");
        if (s.tisk == -1) {
            ASSERT_GE(s.pokr, 0);
            sawContinueAlone = true;
        } else {
            EXPECT_EQ(s.pokr, 22); // the print button starts only once continue is done
            sawPrintAfterContinue = true;
        }
        if (i > 0) {
            EXPECT_GE(s.pokr, samples[i - 1].pokr);
            EXPECT_GE(s.tisk, samples[i - 1].tisk);
        }
        // 20 ms per frame: frame f shows from 20f ms after its start.
        if (s.tisk == -1) {
            EXPECT_EQ(s.pokr, std::min<int>((s.tick - before) / 20, 22));
        }
    }
    EXPECT_TRUE(sawContinueAlone);
    EXPECT_TRUE(sawPrintAfterContinue);
}

TEST_F(SetupScreen, KindFourAfterKindTwoRemovesThePrintButtonAndKeepsContinue) {
    media_.Dir().Write("Tisk.dll", ReadText(TARVENA_TEST_TISK));
    const std::string log = media_.Root() + "tisk.log";
    setenv("TARVENA_TISK_LOG", log.c_str(), 1);
    ChooseTopic(2, 1);
    robot().Click(wndSetup->imgHra2);
    robot().Click(wndSetup->img15);
    TypeName("Jan");
    ASSERT_EQ(TiskFrame(), 22);
    ASSERT_EQ(PokrFrame(), 22);

    robot().Click(wndSetup->imgHra4);
    EXPECT_EQ(GameKind, 4);
    EXPECT_EQ(TiskFrame(), -1);
    EXPECT_FALSE(wndSetup->Tisk->Enabled());
    EXPECT_FALSE(wndSetup->TiskOn);
    EXPECT_EQ(SeenOn(wndSetup->Tisk), media_.Color("BMP/setup/bckg4.bmp"));
    EXPECT_EQ(PokrFrame(), 22);
    EXPECT_TRUE(wndSetup->Pokr->Enabled());

    robot().Click(wndSetup->Tisk);
    robot().Click(wndSetup->img20); // another count keeps kind 4 unprintable
    EXPECT_EQ(TiskFrame(), -1);
    robot().Click(wndSetup->Tisk);
    EXPECT_TRUE(ReadText(log).empty()) << "the print library was called: " << ReadText(log);

    robot().Click(wndSetup->imgHra3); // a printable kind again
    EXPECT_EQ(TiskFrame(), 22);
    EXPECT_TRUE(wndSetup->Tisk->Enabled());
    unsetenv("TARVENA_TISK_LOG");
}

TEST_F(SetupScreen, DeletingTheNameSwitchesContinueOffButKeepsPrint) {
    media_.Dir().Write("Tisk.dll", ReadText(TARVENA_TEST_TISK));
    const std::string log = media_.Root() + "tisk.log";
    setenv("TARVENA_TISK_LOG", log.c_str(), 1);
    ChooseTopic(3, 1);
    WriteTestQuestions(7, 20);
    robot().Click(wndSetup->imgHra1);
    robot().Click(wndSetup->img15);
    TypeName("Ola");
    ASSERT_EQ(PokrFrame(), 22);

    Backspaces(2);
    EXPECT_EQ(PokrFrame(), 22); // "O" is still a name
    Backspaces(1);
    EXPECT_EQ(PokrFrame(), 23);
    EXPECT_EQ(SeenOn(wndSetup->Pokr), media_.Color(SetupPic("pokr1.bmp")));
    EXPECT_FALSE(wndSetup->Pokr->Enabled());
    EXPECT_FALSE(wndSetup->PokrOn);
    EXPECT_EQ(PupilName, "");
    EXPECT_EQ(TiskFrame(), 22);
    EXPECT_TRUE(wndSetup->Tisk->Enabled());

    robot().Click(wndSetup->Pokr);
    EXPECT_FALSE(wndTest->Visible());
    EXPECT_EQ(ExampleCount, 5); // still the value of the topic screen's start
    robot().Click(wndSetup->Tisk);
    EXPECT_NE(ReadText(log).find("Test 7 15 20"), std::string::npos) << ReadText(log);
    unsetenv("TARVENA_TISK_LOG");
}

TEST_F(SetupScreen, ANameOfBlanksCountsOnlyWhenAKindOrCountIsClicked) {
    ChooseTopic(1, 3);
    WriteTestQuestions(3, 10);
    robot().Click(wndSetup->imgHra1);
    robot().Click(wndSetup->img5);
    TypeName("   ");
    EXPECT_EQ(PokrFrame(), 23);
    EXPECT_FALSE(wndSetup->Pokr->Enabled());
    EXPECT_EQ(PupilName, "");

    robot().Click(wndSetup->img10);
    EXPECT_EQ(PokrFrame(), 22);
    EXPECT_TRUE(wndSetup->Pokr->Enabled());
    EXPECT_EQ(PupilName, "");

    robot().Click(wndSetup->Pokr);
    EXPECT_TRUE(wndTest->Visible());
    EXPECT_EQ(ExampleCount, 10);
    EXPECT_EQ(PupilName, "");
}

TEST_F(SetupScreen, EachKindShowsItsPreviewAtItsPlaceWithItsOwnSize) {
    ChooseTopic(1, 1);
    struct PreviewCase {
        int kind, left, top;
    };
    for (const PreviewCase c :
         {PreviewCase{2, 14, 153}, {1, 240, 82}, {3, 14, 163}, {4, 240, 82}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        robot().Click(robot().FindControl("wndSetup", "imgHra" + std::to_string(c.kind)));
        const auto size = MediaFixture::PreviewSize(c.kind);
        EXPECT_EQ(wndSetup->Nahled->BoundsRect(), Bounds(c.left, c.top, size.w, size.h));
        const TColor preview = media_.Color(SetupPic(MediaFixture::PreviewFile(c.kind)) + ".bmp");
        EXPECT_EQ(SeenAt(wndSetup, c.left + 1, c.top + 1), preview);
        EXPECT_EQ(SeenAt(wndSetup, c.left + size.w - 1, c.top + size.h - 1), preview);
    }
}

TEST_F(SetupScreen, AnotherTopicResetsEveryChoiceButGameKindKeepsItsValue) {
    ChooseTopic(1, 1);
    robot().Click(wndSetup->imgHra2);
    robot().Click(wndSetup->img10);
    TypeName("Eva");
    ASSERT_EQ(PokrFrame(), 22);
    ASSERT_EQ(TiskFrame(), 22);

    robot().Click(wndSetup->ibZpet);
    ChooseTopic(4, 2);
    EXPECT_EQ(SeenAt(wndSetup, 320, 200), media_.Color("BMP/setup/bckg13.bmp"));
    EXPECT_EQ(wndSetup->edJmeno->Text(), "");
    EXPECT_EQ(PupilName, "");
    EXPECT_EQ(wndSetup->ChosenCount, 0);
    EXPECT_FALSE(wndSetup->KindChosen);
    EXPECT_FALSE(wndSetup->PokrOn);
    EXPECT_FALSE(wndSetup->TiskOn);
    EXPECT_EQ(PokrFrame(), -1);
    EXPECT_EQ(TiskFrame(), -1);
    EXPECT_FALSE(wndSetup->Pokr->Enabled());
    EXPECT_FALSE(wndSetup->Tisk->Enabled());
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(ShownFile(static_cast<TImage*>(
                      robot().FindControl("wndSetup", "imgHra" + std::to_string(k)))),
                  SetupPic(std::to_string(k) + "_0.bmp"));
    }
    for (TExtImage* count : {wndSetup->img5, wndSetup->img10, wndSetup->img15, wndSetup->img20})
        EXPECT_EQ(ShownFile(count), SetupPic(std::to_string(count->Tag) + "_0.bmp"));
    EXPECT_EQ(ShownFile(wndSetup->imgPriklady), SetupPic("sipka_5.bmp"));
    EXPECT_TRUE(wndSetup->Nahled->Picture().Empty());
    EXPECT_EQ(GameKind, 2);

    // The old kind does not count for the new topic.
    robot().Click(wndSetup->img15);
    EXPECT_EQ(TiskFrame(), -1);
    TypeName("Jan");
    EXPECT_EQ(PokrFrame(), 23);
    EXPECT_EQ(TiskFrame(), -1);
    robot().Click(wndSetup->imgHra2);
    EXPECT_EQ(PokrFrame(), 22);
    EXPECT_EQ(TiskFrame(), 22);
}

// The animations wait between frames and let other clicks and keys through; a
// button switched off meanwhile must not come back on with the rest of them.
TEST_F(SetupScreen, ASwitchOffDuringAnAnimationIsNotPaintedOver) {
    ChooseTopic(5, 1);
    robot().Click(wndSetup->imgHra2);
    const TPoint kind4 = wndSetup->imgHra4->ClientToScreen({76, 36});
    robot().LaterClick(100, kind4.X, kind4.Y);
    robot().Click(wndSetup->img5); // the print animation; kind 4 is clicked during it
    robot().Advance(600);
    EXPECT_EQ(GameKind, 4);
    EXPECT_EQ(TiskFrame(), -1);
    EXPECT_FALSE(wndSetup->Tisk->Enabled());

    robot().Click(wndSetup->edJmeno);
    InputEvent backspace;
    backspace.type = InputEvent::Type::KeyDown;
    backspace.key = Key::Backspace;
    robot().Later(100, backspace);
    robot().Type("A"); // the continue animation; the name is deleted during it
    robot().Advance(600);
    EXPECT_EQ(wndSetup->edJmeno->Text(), "");
    EXPECT_EQ(PokrFrame(), 23);
    EXPECT_FALSE(wndSetup->Pokr->Enabled());
}

TEST_F(SetupScreen, TooFewQuestionsKeepThePupilOnTheSetup) {
    ChooseTopic(2, 2);
    WriteTestQuestions(5, 7);
    robot().Click(wndSetup->imgHra1);
    robot().Click(wndSetup->img10);
    TypeName("Eva");
    robot().Click(wndSetup->Pokr);
    ASSERT_EQ(robot().Boxes().size(), 1u);
    EXPECT_FALSE(wndTest->Visible());
    EXPECT_TRUE(wndSetup->Visible());
    EXPECT_EQ(ExampleCount, 10);
    EXPECT_EQ(RightCount, 0);
    EXPECT_EQ(WrongCount, 0);
}

TEST_F(SetupScreen, TheHeaderOpensTheSetupHelpPage) {
    ChooseTopic(1, 1);
    robot().Click(wndSetup->imgZahlavi);
    ASSERT_TRUE(wndHelp->Visible());
    EXPECT_EQ(SeenAt(wndHelp, 320, 240), media_.Color("BMP/help/setup.bmp"));
}

} // namespace
