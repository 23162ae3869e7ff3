// How mouse and keyboard input finds its form and control.
#include "ToolkitTestSupport.h"

using namespace toolkit_test;

namespace {

using ImageProbe = Probe<TImage>;
using PanelProbe = Probe<TPanel>;

class RoutingTest : public ToolkitTest {};

TEST_F(RoutingTest, ClickGoesToTheTopmostOverlappingSiblingAndFollowsBringToFront) {
    TForm* f = NewForm("F", 0, 0, 200, 100);
    auto* a = Add<ImageProbe>(f, "A", 10, 10, 50, 50);
    auto* b = Add<ImageProbe>(f, "B", 40, 10, 50, 50);

    R().Click(50, 20); // where both lie
    R().Click(20, 20); // A alone
    a->BringToFront();
    R().Click(50, 20);

    const Log clicks = [&] {
        Log out;
        for (const auto& e : log_)
            if (e.find("click") != std::string::npos) out.push_back(e);
        return out;
    }();
    EXPECT_EQ(clicks, (Log{"B:click", "A:click", "A:click"}));
    (void)b;
}

TEST_F(RoutingTest, WindowedControlsLieAbovePictureControlsOfTheSameParent) {
    TForm* f = NewForm("F", 0, 0, 200, 100);
    auto* panel = Add<PanelProbe>(f, "P", 10, 10, 50, 50);
    Add<ImageProbe>(f, "I", 10, 10, 50, 50); // created later, still beneath the panel
    ASSERT_EQ(f->Controls().back(), panel);
    R().Click(20, 20);
    EXPECT_EQ(log_.back(), "P:up(10,10)");
    EXPECT_NE(std::find(log_.begin(), log_.end(), "P:click"), log_.end());
}

TEST_F(RoutingTest, StayOnTopFormStaysAboveANormalFormRaisedLater) {
    TForm* top = NewForm("Top", 0, 0, 100, 100);
    top->SetFormStyle(TFormStyle::fsStayOnTop);
    Add<ImageProbe>(top, "OnTop", 0, 0, 100, 100);
    TForm* normal = NewForm("Normal", 50, 0, 100, 100);
    Add<ImageProbe>(normal, "OnNormal", 0, 0, 100, 100);
    normal->BringToFront();

    R().Click(60, 10);
    EXPECT_NE(std::find(log_.begin(), log_.end(), "OnTop:click"), log_.end());
    EXPECT_EQ(std::find(log_.begin(), log_.end(), "OnNormal:click"), log_.end());
    log_.clear();
    R().Click(120, 10);
    EXPECT_NE(std::find(log_.begin(), log_.end(), "OnNormal:click"), log_.end());
}

TEST_F(RoutingTest, HiddenAndZeroSizedControlsAreNeverHit) {
    struct Case {
        const char* name;
        bool visible;
        int width, height;
    };
    const Case cases[] = {
        {"hidden", false, 40, 40}, {"no width", true, 0, 40}, {"no height", true, 40, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        TForm* f = NewForm("F", 0, 0, 100, 100);
        Add<ImageProbe>(f, "Below", 0, 0, 100, 100);
        auto* over = Add<ImageProbe>(f, "Over", 0, 0, c.width, c.height);
        over->SetVisible(c.visible);
        R().Click(0, 0);
        EXPECT_NE(std::find(log_.begin(), log_.end(), "Below:click"), log_.end());
        EXPECT_EQ(std::find(log_.begin(), log_.end(), "Over:click"), log_.end());
        delete f;
    }
}

TEST_F(RoutingTest, PressCapturesTheControlUntilRelease) {
    TForm* f = NewForm("F", 0, 0, 200, 100);
    Add<ImageProbe>(f, "A", 0, 0, 50, 50);
    Add<ImageProbe>(f, "B", 100, 0, 50, 50);

    R().Press(10, 10);
    R().MoveTo(110, 20); // over B, still held
    R().Release(120, 30);

    // B hears only the pointer passing; the moves and the release go to A in its
    // own coordinates, and no click happens.
    const Log expected{"A:move(10,10)", "A:enter", "A:down(10,10)",  "A:move(110,20)",
                       "A:leave",       "B:enter", "A:move(120,30)", "A:up(120,30)"};
    EXPECT_EQ(log_, expected);
}

TEST_F(RoutingTest, ClickOnlyWhenTheLeftButtonIsReleasedOnTheControlPressed) {
    struct Case {
        const char* name;
        int releaseX;
        TMouseButton button;
        bool wanderOut;
        bool clicked;
    };
    const Case cases[] = {
        {"press and release on A", 10, TMouseButton::mbLeft, false, true},
        {"released on B", 110, TMouseButton::mbLeft, false, false},
        {"released off every control", 180, TMouseButton::mbLeft, false, false},
        {"right button", 10, TMouseButton::mbRight, false, false},
        {"left A, back to A", 10, TMouseButton::mbLeft, true, true},
    };
    TForm* f = NewForm("F", 0, 0, 200, 100);
    auto* a = Add<ImageProbe>(f, "A", 0, 0, 50, 50);
    Add<ImageProbe>(f, "B", 100, 0, 50, 50);
    int clicks = 0;
    a->OnClick = [&](TObject*) { ++clicks; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        R().Press(10, 10, c.button);
        if (c.wanderOut) R().MoveTo(110, 10);
        R().Release(c.releaseX, 10, c.button);
        EXPECT_EQ(clicks, c.clicked ? 1 : 0);
    }
}

TEST_F(RoutingTest, EnterAndLeaveAreTrackedPerControlAndReachDisabledControls) {
    TForm* f = NewForm("F", 0, 0, 200, 100);
    Add<ImageProbe>(f, "A", 0, 0, 50, 50);
    auto* d = Add<ImageProbe>(f, "D", 60, 0, 50, 50);
    d->SetEnabled(false);
    auto* panel = Add<PanelProbe>(f, "P", 120, 0, 60, 60);
    Add<ImageProbe>(panel, "Inner", 10, 10, 20, 20);

    R().MoveTo(10, 10);
    R().MoveTo(20, 20);  // within A: nothing new
    R().MoveTo(70, 10);  // onto the disabled one
    R().MoveTo(125, 5);  // the panel's own area
    R().MoveTo(135, 15); // its child
    R().MoveTo(190, 90); // the bare form

    const Log expected{"A:move(10,10)",   "A:enter",     "A:move(20,20)", "A:leave",
                       "D:enter",         "P:move(5,5)", "D:leave",       "P:enter",
                       "Inner:move(5,5)", "P:leave",     "Inner:enter",   "Inner:leave"};
    // The disabled control hears enter and leave but its moves go to the form.
    EXPECT_EQ(log_, expected);
}

TEST_F(RoutingTest, PressAndClickOnADisabledControlGoToItsParent) {
    TForm* f = NewForm("F", 0, 0, 200, 100);
    auto* panel = Add<PanelProbe>(f, "P", 0, 0, 100, 100);
    auto* image = Add<ImageProbe>(panel, "I", 10, 10, 30, 30);
    image->SetEnabled(false);
    R().Click(20, 20);
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "P:click"), 1);
    EXPECT_NE(std::find(log_.begin(), log_.end(), "P:down(20,20)"), log_.end());
    EXPECT_EQ(std::count_if(
                  log_.begin(), log_.end(),
                  [](const std::string& e) { return e.rfind("I:down", 0) == 0 || e == "I:click"; }),
              0);

    // A disabled parent takes its enabled children with it.
    log_.clear();
    image->SetEnabled(true);
    panel->SetEnabled(false);
    int formClicks = 0;
    f->OnClick = [&](TObject*) { ++formClicks; };
    R().Click(20, 20);
    EXPECT_EQ(formClicks, 1);
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "I:click"), 0);

    // A disabled form takes no input at all.
    f->SetEnabled(false);
    R().Click(20, 20);
    EXPECT_EQ(formClicks, 1);
}

TEST_F(RoutingTest, PanelRegionDecidesWhichPointsThePanelTakes) {
    TForm* f = NewForm("F", 0, 0, 300, 100);
    Add<ImageProbe>(f, "Below", 0, 0, 300, 100);
    auto* panel = Add<PanelProbe>(f, "P", 10, 10, 230, 20);
    panel->SetRegionRoundRect(0, 0, 231, 21, 20, 20);
    struct Case {
        int x, y;
        const char* taker;
    };
    // Corners are cut off; the middle and the straight edges belong to the panel.
    const Case cases[] = {
        {10, 10, "Below"}, {239, 29, "Below"}, {125, 20, "P"}, {125, 10, "P"}, {10, 20, "P"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        log_.clear();
        R().Click(c.x, c.y);
        EXPECT_EQ(std::count(log_.begin(), log_.end(), std::string(c.taker) + ":click"), 1);
    }
}

TEST_F(RoutingTest, CloseBoxOfAFormWithABorderClosesIt) {
    TForm* f = NewForm("F", 40, 40, 100, 60);
    f->BorderStyle = TBorderStyle::bsSingle;
    f->Hide();
    f->Show();
    bool asked = false;
    f->OnCloseQuery = [&](TObject*, bool& canClose) {
        asked = true;
        canClose = true;
    };
    const TRect frame = f->FrameRect();
    ASSERT_LT(frame.Top, f->Top());
    // A click on the caption bar itself does nothing.
    R().Click(f->Left() + 10, frame.Top + 5);
    EXPECT_TRUE(f->Visible());
    // The close box sits at the bar's right end.
    R().Click(frame.Right - 12, frame.Top + 12);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(f->Visible());
}

// ---------------------------------------------------------------- keyboard

TEST_F(RoutingTest, KeyPressCarriesCharactersOnly) {
    TForm* f = NewForm("F", 0, 0, 100, 100);
    std::u32string got;
    f->OnKeyPress = [&](TObject*, char32_t& k) { got.push_back(k); };
    for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::F1, Key::Delete, Key::Home,
                  Key::End, Key::Other})
        R().PressKey(k);
    EXPECT_TRUE(got.empty());
    R().Type("aZ5 ř");
    R().PressKey(Key::Backspace);
    R().PressKey(Key::Tab);
    R().PressKey(Key::Enter);
    R().PressKey(Key::Escape);
    EXPECT_EQ(got, std::u32string(U"aZ5 ř\x08\x09\x0D\x1B"));
}

TEST_F(RoutingTest, KeyPreviewSeesKeysBeforeTheEditAndCanSwallowThem) {
    TForm* f = NewForm("F", 0, 0, 100, 100);
    auto* edit = Add<TEdit>(f, "E", 0, 0, 100, 20);
    edit->SetFocus();
    std::u32string seen;
    f->OnKeyPress = [&](TObject*, char32_t& k) {
        seen.push_back(k);
        if (k == U'x') k = 0;
        if (k == U'a') k = U'b';
    };
    R().Type("axc");
    EXPECT_TRUE(seen.empty()) << "without key preview the edit takes the keys";
    EXPECT_EQ(edit->Text(), "axc");

    f->KeyPreview = true;
    edit->SetText("");
    R().Type("axc");
    EXPECT_EQ(seen, U"axc");
    EXPECT_EQ(edit->Text(), "bc");
}

TEST_F(RoutingTest, ShowingAFormGivesTheKeyboardToItsFirstEditByTabOrder) {
    TForm* f = Application->CreateOwnedForm<TForm>();
    f->SetBounds(0, 0, 200, 100);
    auto* second = Add<TEdit>(f, "Second", 0, 0, 100, 20);
    second->TabOrder = 1;
    auto* first = Add<TEdit>(f, "First", 0, 30, 100, 20);
    first->TabOrder = 0;
    f->Show();
    R().Type("Eva");
    EXPECT_EQ(first->Text(), "Eva");
    EXPECT_TRUE(first->Focused());
    R().Click(second);
    R().Type("Jan");
    EXPECT_EQ(second->Text(), "Jan");
    EXPECT_FALSE(first->Focused());
}

TEST_F(RoutingTest, KeysGoToTheFocusedFormOnlyWhileItIsEnabled) {
    TForm* a = NewForm("A", 0, 0, 100, 100);
    TForm* b = NewForm("B", 100, 0, 100, 100);
    std::string got;
    a->OnKeyPress = [&](TObject*, char32_t&) { got += "A"; };
    b->OnKeyPress = [&](TObject*, char32_t&) { got += "B"; };
    R().Type("1"); // B was shown last
    a->SetFocus();
    R().Type("1");
    a->SetEnabled(false);
    R().Type("1");
    a->SetEnabled(true);
    R().Click(150, 50); // a press activates its form
    R().Type("1");
    EXPECT_EQ(got, "BAB");
}

TEST_F(RoutingTest, AStayOnTopFormKeepsTheKeyboardWhenANormalFormIsShown) {
    TForm* help = NewForm("Help", 0, 0, 100, 100);
    help->SetFormStyle(TFormStyle::fsStayOnTop);
    help->SetFocus();
    TForm* screen = Application->CreateOwnedForm<TForm>();
    screen->SetBounds(0, 0, 100, 100);
    std::string got;
    help->OnKeyPress = [&](TObject*, char32_t&) { got += "H"; };
    screen->OnKeyPress = [&](TObject*, char32_t&) { got += "S"; };
    screen->Show();
    R().PressKey(Key::Escape);
    help->Hide();
    R().PressKey(Key::Escape);
    EXPECT_EQ(got, "HS");
}

TEST_F(RoutingTest, EnterPressesTheDefaultButton) {
    TForm* f = NewForm("F", 0, 0, 200, 100);
    auto* ok = Add<TButton>(f, "Ok", 10, 10, 75, 25);
    int clicks = 0;
    std::u32string keys;
    ok->OnClick = [&](TObject*) { ++clicks; };
    f->OnKeyPress = [&](TObject*, char32_t& k) { keys.push_back(k); };
    R().PressKey(Key::Enter);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(keys, U"\r");
    ok->Default = true;
    R().PressKey(Key::Enter);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(keys, U"\r");
}

// ---------------------------------------------------------------- pointer shape

TEST_F(RoutingTest, PointerShapeComesFromScreenThenControlThenParents) {
    auto hand = SystemCursor(crHandPoint);
    auto help = SystemCursor(crHelp);
    auto own = std::make_shared<CursorImage>();
    own->width = own->height = 1;
    own->argb = {0xFF000000u};
    Screen->SetCursors(1, own);

    TForm* f = NewForm("F", 0, 0, 200, 100);
    f->SetCursor(1);
    auto* panel = Add<TPanel>(f, "P", 0, 0, 100, 100);
    panel->SetCursor(crHelp);
    auto* inherits = Add<TImage>(panel, "I", 0, 0, 20, 20);
    auto* handImage = Add<TImage>(panel, "H", 30, 0, 20, 20);
    handImage->SetCursor(crHandPoint);
    auto* disabled = Add<TImage>(f, "D", 120, 0, 20, 20);
    disabled->SetCursor(crHandPoint);
    disabled->SetEnabled(false);

    struct Case {
        int x, y;
        CursorHandle expected;
        const char* what;
    };
    const Case cases[] = {
        {5, 5, help, "crDefault takes the parent's"},
        {35, 5, hand, "the control's own"},
        {60, 60, help, "the panel's"},
        {150, 50, own, "the form's program cursor"},
        {125, 5, own, "a disabled control shows its parent's"},
        {300, 200, SystemCursor(crArrow), "the bare desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        R().MoveTo(c.x, c.y);
        EXPECT_EQ(Backend().ShownCursor(), c.expected);
    }
    (void)inherits;

    R().MoveTo(35, 5);
    Screen->SetCursor(crNone);
    EXPECT_EQ(Backend().ShownCursor(), nullptr) << "crNone hides the pointer";
    Screen->SetCursor(crHelp);
    EXPECT_EQ(Backend().ShownCursor(), help) << "the screen's cursor overrides";
    Screen->SetCursor(crDefault);
    EXPECT_EQ(Backend().ShownCursor(), hand);
    handImage->SetCursor(2); // a number without a cursor of its own
    EXPECT_EQ(Backend().ShownCursor(), SystemCursor(crArrow));
}

// ---------------------------------------------------------------- tooltips

TEST_F(RoutingTest, TooltipAppearsAfterThePauseWithItsLinesAndGoesAway) {
    TForm* f = NewForm("F", 0, 0, 320, 240, clWhite);
    auto* icon = Add<TImage>(f, "Icon", 100, 50, 32, 32);
    const std::string text = "   Kliknutím\n\r   na hodnocení\n\rse zobrazí";
    icon->SetHint(text);
    icon->SetShowHint(true);

    R().MoveTo(110, 60);
    R().Advance(499);
    EXPECT_EQ(Application->ShownHint(), "");
    R().Advance(1);
    EXPECT_EQ(Application->ShownHint(), text);

    // A pale yellow box with a black border near the pointer, tall enough for three lines.
    TBitmap shot = R().Screenshot();
    int top = -1, bottom = -1;
    for (int y = 60; y < 240; ++y) {
        if (shot.Pixel(112, y) == clInfoBk) {
            if (top < 0) top = y;
            bottom = y;
        }
    }
    ASSERT_GE(top, 60);
    EXPECT_EQ(shot.Pixel(112, top - 1), clBlack);
    EXPECT_EQ(shot.Pixel(112, bottom + 1), clBlack);
    TCanvas& c = shot.Canvas();
    c.Font.Assign(TFont());
    EXPECT_GE(bottom - top + 1, 3 * c.TextHeight("Ág"));

    R().Advance(Application->HintHidePause);
    EXPECT_EQ(Application->ShownHint(), "") << "hidden after the hide pause";
    R().Advance(5000);
    EXPECT_EQ(Application->ShownHint(), "") << "not again until the pointer comes back";

    R().MoveTo(5, 5);
    R().MoveTo(110, 60);
    R().Advance(500);
    EXPECT_EQ(Application->ShownHint(), text);
    R().Press(110, 60);
    EXPECT_EQ(Application->ShownHint(), "") << "a press hides it";
    R().Release(110, 60);
    R().Advance(1000);
    EXPECT_EQ(Application->ShownHint(), "");
    R().MoveTo(5, 5);
    EXPECT_EQ(Application->ShownHint(), "");
}

TEST_F(RoutingTest, NoTooltipWhileAButtonIsHeldAndNothingLeftToWakeTheLoop) {
    TForm* f = NewForm("F", 0, 0, 320, 240);
    Add<TImage>(f, "Plain", 0, 0, 50, 50);
    auto* tipped = Add<TImage>(f, "Tipped", 100, 0, 50, 50);
    tipped->SetHint("tip");
    tipped->SetShowHint(true);
    R().Press(10, 10);
    R().MoveTo(110, 10); // dragged over the control with a tooltip
    R().Advance(1000);
    EXPECT_EQ(Application->ShownHint(), "");
    // With nothing due, an idle wait ends at once in the backend's Quit: no stale
    // tooltip moment keeps the loop turning.
    Backend().QuitWhenIdle = true;
    Application->HandleMessage();
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(RoutingTest, TooltipNeedsShowHintAndText) {
    TForm* f = NewForm("F", 0, 0, 320, 240);
    auto* noText = Add<TImage>(f, "NoText", 0, 0, 50, 50);
    noText->SetShowHint(true);
    auto* off = Add<TImage>(f, "Off", 100, 0, 50, 50);
    off->SetHint("hidden");
    R().MoveTo(10, 10);
    R().Advance(1000);
    EXPECT_EQ(Application->ShownHint(), "");
    R().MoveTo(110, 10);
    R().Advance(1000);
    EXPECT_EQ(Application->ShownHint(), "");
    // Switched on while the pointer rests there: the pause starts then.
    off->SetShowHint(true);
    R().MoveTo(111, 10);
    R().Advance(500);
    EXPECT_EQ(Application->ShownHint(), "hidden");
}

} // namespace
