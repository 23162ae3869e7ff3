// Forms on the desktop, the application's loop, timers, releases, exceptions and
// message boxes.
#include "MessageBoxFlags.h"
#include "ToolkitTestSupport.h"

#include <stdexcept>

using namespace toolkit_test;

namespace {

class FormsTest : public ToolkitTest {};

constexpr TColor kRed = RGB(200, 0, 0);
constexpr TColor kBlue = RGB(0, 0, 200);
constexpr TColor kGreen = RGB(0, 160, 0);

TEST_F(FormsTest, AFormThatDoesNotEraseShowsWhatLiesBeneath) {
    NewForm("Under", 0, 0, 200, 100, kRed);
    TForm* over = NewForm("Over", 50, 20, 100, 60, kBlue);
    auto* image = over->Make<TImage>("I");
    image->SetBounds(40, 20, 10, 10);
    image->Picture().Assign(Solid(10, 10, kGreen));

    EXPECT_EQ(R().PixelAt(60, 30), kBlue) << "an erasing form paints its colour";
    over->SetEraseBackground(false);
    EXPECT_EQ(R().PixelAt(60, 30), kRed) << "the form beneath shows through";
    EXPECT_EQ(R().PixelAt(95, 45), kGreen) << "its controls still paint";
    EXPECT_EQ(R().PixelAt(250, 150), clBlack) << "black where no form is";
}

TEST_F(FormsTest, StayOnTopFormsPaintAboveNormalOnes) {
    TForm* top = NewForm("Top", 0, 0, 50, 50, kBlue);
    top->SetFormStyle(TFormStyle::fsStayOnTop);
    TForm* normal = NewForm("Normal", 25, 25, 50, 50, kRed);
    normal->BringToFront();
    EXPECT_EQ(R().PixelAt(30, 30), kBlue);
    top->SetFormStyle(TFormStyle::fsNormal);
    normal->BringToFront();
    EXPECT_EQ(R().PixelAt(30, 30), kRed);
}

TEST_F(FormsTest, CentredFormsAreCentredOnTheDesktopOfTheMomentTheyAreShown) {
    TForm* f = Application->CreateOwnedForm<TForm>();
    f->SetClientSize(100, 60);
    f->Position = TPosition::poScreenCenter;
    f->Show();
    EXPECT_EQ(f->BoundsRect(), Bounds(110, 90, 100, 60));
    f->Hide();
    Application->GetBackend().SetMode({640, 480, 16});
    f->Show();
    EXPECT_EQ(f->BoundsRect(), Bounds(270, 210, 100, 60));

    // With a border the whole frame is centred.
    TForm* g = Application->CreateOwnedForm<TForm>();
    g->BorderStyle = TBorderStyle::bsSingle;
    g->Position = TPosition::poDesktopCenter;
    g->SetClientSize(100, 60);
    g->Show();
    const TRect frame = g->FrameRect();
    EXPECT_EQ(frame.Left, (640 - frame.Width()) / 2);
    EXPECT_EQ(frame.Top, (480 - frame.Height()) / 2);
}

TEST_F(FormsTest, AMaximisedFormCoversTheDesktopAndFollowsItsSize) {
    TForm* f = Application->CreateOwnedForm<TForm>();
    f->SetColor(kRed);
    f->WindowState = TWindowState::wsMaximized;
    f->SetClientSize(688, 453);
    f->Show();
    EXPECT_EQ(f->BoundsRect(), Bounds(0, 0, 320, 240));
    Application->GetBackend().SetMode({640, 480, 16});
    R().Pump();
    EXPECT_EQ(f->BoundsRect(), Bounds(0, 0, 640, 480));
    EXPECT_EQ(R().PixelAt(639, 479), kRed);
}

TEST_F(FormsTest, ClosingTheMainFormAsksFirstThenEndsTheApplication) {
    TForm* main = nullptr;
    Application->CreateForm(main);
    TForm* other = nullptr;
    Application->CreateForm(other);
    ASSERT_EQ(Application->MainForm(), main);
    bool allow = false;
    int asked = 0;
    main->OnCloseQuery = [&](TObject*, bool& canClose) {
        ++asked;
        canClose = allow;
    };
    main->Show();
    other->Show();

    main->Close();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(main->Visible());

    other->Close(); // not the main form: it is only hidden
    EXPECT_FALSE(other->Visible());
    EXPECT_FALSE(Application->Terminated());

    // Closing the window from outside is the same attempt.
    InputEvent close;
    close.type = InputEvent::Type::CloseRequest;
    Application->Dispatch(close);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(Application->Terminated());

    allow = true;
    main->Close();
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(FormsTest, RunShowsTheMainFormAndReturnsWhenTheBackendQuits) {
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->SetBounds(0, 0, 50, 50);
    bool shownDuringRun = false;
    main->OnShow = [&](TObject*) { shownDuringRun = true; };
    auto* timer = main->Make<TTimer>("T");
    timer->SetInterval(100);
    int fired = 0;
    timer->OnTimer = [&](TObject*) {
        if (++fired == 3) timer->SetEnabled(false);
    };
    Backend().QuitWhenIdle = true;
    Application->Run();
    EXPECT_TRUE(shownDuringRun);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(Backend().Ticks(), 300u) << "the virtual clock jumped from timer to timer";
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(FormsTest, TimersRunOnTheApplicationsClock) {
    TForm* f = NewForm("F", 0, 0, 10, 10);
    auto* timer = f->Make<TTimer>("T");
    timer->SetInterval(100);
    std::vector<std::uint32_t> ticks;
    timer->OnTimer = [&](TObject*) { ticks.push_back(Backend().Ticks()); };
    R().Advance(350);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{100, 200, 300}));

    timer->SetEnabled(false);
    R().Advance(500);
    EXPECT_EQ(ticks.size(), 3u);
    timer->SetEnabled(true); // counts from now again
    R().Advance(99);
    EXPECT_EQ(ticks.size(), 3u);
    R().Advance(1);
    EXPECT_EQ(ticks.back(), 950u);
}

TEST_F(FormsTest, NothingIsComposedOrPresentedWhileNothingChanges) {
    TForm* f = NewForm("F", 0, 0, 100, 100);
    R().MoveTo(50, 50);
    R().Pump();
    const int presents = Backend().PresentCount();
    R().Pump();
    R().Advance(10000);
    R().MoveTo(60, 50); // within a form without handlers
    R().MoveTo(70, 55);
    EXPECT_EQ(Backend().PresentCount(), presents);
    EXPECT_EQ(Backend().Ticks(), 10000u) << "the wait jumped straight to its end";
    f->SetColor(kRed);
    R().Pump();
    EXPECT_EQ(Backend().PresentCount(), presents + 1);
    EXPECT_EQ(Backend().LastFrame().Pixel(0, 0), kRed);
}

TEST_F(FormsTest, RepaintComposesAndPresentsAtOnce) {
    TForm* f = NewForm("F", 0, 0, 100, 100);
    R().Pump();
    const int presents = Backend().PresentCount();
    f->SetColor(kBlue);
    f->Repaint();
    EXPECT_EQ(Backend().PresentCount(), presents + 1);
    EXPECT_EQ(Backend().LastFrame().Pixel(10, 10), kBlue);
}

TEST_F(FormsTest, OnPaintDrawsOnTheFormsAreaOfTheDesktop) {
    TForm* f = NewForm("F", 30, 20, 50, 40, clWhite);
    f->OnPaint = [f](TObject*) {
        TCanvas& c = f->Canvas();
        c.Brush.Color = kRed;
        c.FillRect(Rect(-10, -10, 10, 10)); // clipped to the form
        EXPECT_EQ(c.Width(), 50);
    };
    TBitmap shot = R().Screenshot();
    EXPECT_EQ(shot.Pixel(30, 20), kRed);
    EXPECT_EQ(shot.Pixel(39, 29), kRed);
    EXPECT_EQ(shot.Pixel(40, 30), clWhite);
    EXPECT_EQ(shot.Pixel(29, 19), clBlack);
}

TEST_F(FormsTest, ReleaseFreesTheFormOnlyAfterTheHandlerReturns) {
    struct Counted : TForm {
        explicit Counted(TComponent* o) : TForm(o) {}
        ~Counted() override { ++*destroyed; }
        int* destroyed = nullptr;
        std::string state = "alive";
    };
    int destroyed = 0, onDestroy = 0;
    auto* f = Application->CreateOwnedForm<Counted>();
    f->Name = "Released";
    f->destroyed = &destroyed;
    f->SetBounds(0, 0, 100, 100);
    f->OnDestroy = [&](TObject*) { ++onDestroy; };
    auto* button = f->Make<TImage>("B");
    button->SetBounds(0, 0, 50, 50);
    std::string seen;
    button->OnClick = [&](TObject*) {
        f->Release();
        // A nested wait inside the handler does not free it either.
        Application->HandleMessage(Application->Ticks() + 50);
        seen = f->state;
    };
    f->Show();
    R().Click(10, 10);
    EXPECT_EQ(seen, "alive");
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(onDestroy, 1);
    EXPECT_EQ(R().FindForm("Released"), nullptr);
}

TEST_F(FormsTest, FreeingAnOwnedFormDirectlyLeavesItsOwner) {
    TForm* f = Application->CreateOwnedForm<TForm>();
    f->Name = "Direct";
    const size_t owned = Application->Components().size();
    delete f;
    EXPECT_EQ(Application->Components().size(), owned - 1);
    EXPECT_EQ(R().FindForm("Direct"), nullptr);
    // TearDown frees the application's components: this one must not be freed twice.
}

TEST_F(FormsTest, ExceptionsEscapingHandlersReachOnException) {
    std::vector<std::string> caught;
    std::vector<TObject*> senders;
    Application->OnException = [&](TObject* sender, Exception& e) {
        caught.push_back(e.Message());
        senders.push_back(sender);
    };
    TForm* f = NewForm("F", 0, 0, 100, 100);
    auto* image = f->Make<TImage>("I");
    image->SetBounds(0, 0, 50, 50);
    image->OnClick = [](TObject*) { throw Exception("from a click"); };
    image->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {
        throw std::runtime_error("plain standard error");
    };
    R().Click(10, 10);
    ASSERT_EQ(caught.size(), 2u);
    EXPECT_EQ(caught[0], "plain standard error") << "a standard exception is wrapped";
    EXPECT_EQ(caught[1], "from a click");
    EXPECT_EQ(senders[1], image);

    auto* timer = f->Make<TTimer>("T");
    timer->SetInterval(10);
    timer->OnTimer = [timer](TObject*) {
        timer->SetEnabled(false);
        throw Exception("from a timer");
    };
    R().Advance(20);
    ASSERT_EQ(caught.size(), 3u);
    EXPECT_EQ(caught[2], "from a timer");
    EXPECT_EQ(senders[2], timer);

    bool painted = false;
    f->OnPaint = [&painted](TObject*) {
        if (painted) return;
        painted = true;
        throw Exception("from painting");
    };
    f->Invalidate();
    R().Pump();
    ASSERT_EQ(caught.size(), 4u);
    EXPECT_EQ(caught[3], "from painting");

    TForm* created = nullptr;
    struct Failing : TForm {
        explicit Failing(TComponent* o) : TForm(o) {
            OnCreate = [](TObject*) { throw EFOpenError("BMP\\missing.bmp"); };
        }
    };
    Failing* failing = nullptr;
    Application->CreateForm(failing);
    created = failing;
    ASSERT_EQ(caught.size(), 5u);
    EXPECT_NE(caught[4].find("Cannot open file"), std::string::npos);
    EXPECT_EQ(senders[4], created);

    // The loop goes on afterwards.
    int clicks = 0;
    image->OnMouseDown = nullptr;
    image->OnClick = [&](TObject*) { ++clicks; };
    R().Click(10, 10);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FormsTest, WithoutAnExceptionHandlerTheMessageIsShownInABox) {
    Application->Title = "Program";
    TForm* f = NewForm("F", 0, 0, 100, 100);
    f->OnClick = [](TObject*) { throw Exception("something failed"); };
    R().Click(10, 10);
    ASSERT_EQ(R().Boxes().size(), 1u);
    EXPECT_EQ(R().Boxes()[0].text, "something failed");
    EXPECT_EQ(R().Boxes()[0].caption, "Program");
    EXPECT_EQ(R().Boxes()[0].flags, MB_ICONERROR);
}

TEST_F(FormsTest, MessageBoxIsAnsweredFromTheScriptAndTakesThePointer) {
    TForm* f = NewForm("F", 0, 0, 100, 100);
    auto* image = f->Make<TImage>("I");
    image->SetBounds(0, 0, 50, 50);
    std::vector<int> answers;
    int clicks = 0;
    image->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        answers.push_back(
            Application->MessageBox("Chcete?", "Titulek", MB_YESNO | MB_ICONQUESTION));
    };
    image->OnClick = [&](TObject*) { ++clicks; };
    R().AnswerNextBox(IDNO);
    R().Click(10, 10);
    R().Click(10, 10); // the script is empty: Yes for a Yes/No box
    EXPECT_EQ(answers, (std::vector<int>{IDNO, IDYES}));
    ASSERT_EQ(R().Boxes().size(), 2u);
    EXPECT_EQ(R().Boxes()[0].text, "Chcete?");
    EXPECT_EQ(R().Boxes()[0].caption, "Titulek");
    EXPECT_EQ(R().Boxes()[0].flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(R().Boxes()[0].answer, IDNO);
    // The box took the press: the release that follows is no click.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Application->MessageBox("Hotovo.", "Titulek", MB_OK | MB_ICONINFORMATION), IDOK);
}

TEST_F(FormsTest, ControlsDieWithTheirFormAndChildrenOwnedElsewhereLoseTheirParent) {
    TForm* f = Application->CreateOwnedForm<TForm>();
    auto* panel = f->Make<TPanel>("P");
    auto* foreign = Application->Make<TLabel>("Foreign");
    foreign->SetParent(panel);
    EXPECT_EQ(panel->Controls().size(), 1u);
    EXPECT_EQ(f->FindComponent("p"), panel) << "names are found without regard to case";
    delete f;
    EXPECT_EQ(foreign->Parent(), nullptr);
    EXPECT_EQ(Application->FindComponent("Foreign"), foreign);
}

TEST_F(FormsTest, CreateFormMakesTheFirstFormTheMainForm) {
    TForm* owned = Application->CreateOwnedForm<TForm>();
    TForm* first = nullptr;
    TForm* second = nullptr;
    Application->CreateForm(first);
    Application->CreateForm(second);
    EXPECT_EQ(Application->MainForm(), first);
    EXPECT_NE(Application->MainForm(), owned);
    std::vector<std::string> order;
    first->OnDestroy = [&](TObject*) { order.push_back("first"); };
    second->OnDestroy = [&](TObject*) { order.push_back("second"); };
    Application->DestroyForms();
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(Application->MainForm(), nullptr);
}

} // namespace
