// The toolkit's own message box on the headless backend: its lines, which
// answer each button and key gives, and that it is truly modal (its look is
// guarded by the golden table in tests/golden).
#include "MessageBox.h"
#include "MessageBoxFlags.h"
#include "ToolkitTestSupport.h"

#include <clocale>

namespace {

using namespace toolkit_test;

class MessageBoxTest : public ToolkitTest {
  protected:
    void SetUp() override {
        desktop_ = {640, 480, 32};
        ToolkitTest::SetUp();
    }
    // The box while it is open (nullptr when none is).
    TMessageBoxForm* Box() { return dynamic_cast<TMessageBoxForm*>(R().FindForm("MessageBox")); }
    TControl* BoxControl(const std::string& name) { return R().FindControl("MessageBox", name); }
    // Leaves the next box to the input that `answer` queues once it shows.
    void AnswerByInput(std::function<void()> answer) {
        R().AnswerNextBoxByInput();
        Backend().onBoxShown = [this, answer](const HeadlessBackend::ShownBox&) {
            const auto act = answer; // this handler is gone once it is reset
            Backend().onBoxShown = nullptr;
            act();
        };
    }
    // A screen behind the box: the program's blue with a button that counts clicks.
    TForm* Behind(int* clicks) {
        TForm* f = NewForm("Behind", 0, 0, 640, 480, RGB(33, 89, 140));
        auto* b = Add<TButton>(f, "Count", 20, 20, 120, 30);
        b->SetCaption("Počítej");
        b->OnClick = [clicks](TObject*) { ++*clicks; };
        return f;
    }
};

TEST_F(MessageBoxTest, TextIsBrokenAtEveryKindOfLineEndAndWrappedToTheBox) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"První.\n\rDruhý.", {"První.", "Druhý."}},     {"První.\r\nDruhý.", {"První.", "Druhý."}},
        {"První.\rDruhý.", {"První.", "Druhý."}},       {"První.\nDruhý.", {"První.", "Druhý."}},
        {"První.\n\nTřetí.", {"První.", "", "Třetí."}}, {"Bez zalomení", {"Bez zalomení"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        Backend().onBoxShown = [&](const HeadlessBackend::ShownBox&) { lines = Box()->Lines(); };
        Application->MessageBox(c.text, "T", MB_OK);
        EXPECT_EQ(lines, c.lines) << c.text;
    }
    // A long text wraps at spaces, every line within the width, the box around it.
    const std::string longText =
        "Nelze načíst některý z nainstalovaných souborů. Nainstalujte aplikaci znovu, "
        "prosím, a potom ji spusťte ještě jednou.";
    TRect box, screen;
    std::vector<std::string> lines;
    Backend().onBoxShown = [&](const HeadlessBackend::ShownBox&) {
        lines = Box()->Lines();
        box = Box()->BoxRect();
        screen = Box()->BoundsRect();
    };
    Application->MessageBox(longText, "T", MB_OK | MB_ICONERROR);
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (const auto& l : lines) {
        EXPECT_LE(R().Screenshot().Width(), 640);
        joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, longText) << "no word is lost or cut";
    EXPECT_LT(box.Width(), 640 - 40);
    EXPECT_EQ(screen.Left + screen.Width() / 2, 320) << "centred on the desktop";
    EXPECT_EQ(screen.Top + screen.Height() / 2, 240);
}

TEST_F(MessageBoxTest, EachButtonAndKeyGivesItsAnswer) {
    enum class Act { Enter, Esc, First, Last, CloseBox, CloseWindow };
    struct Case {
        unsigned flags;
        Act act;
        int answer;
        const char* what;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONERROR, Act::Enter, IDOK, "OK, Enter"},
        {MB_OK | MB_ICONERROR, Act::Esc, IDOK, "OK, Esc"},
        {MB_OK | MB_ICONINFORMATION, Act::First, IDOK, "OK, click"},
        {MB_OK, Act::CloseBox, IDOK, "OK, close box"},
        {MB_YESNO | MB_ICONQUESTION, Act::Enter, IDYES, "Yes/No, Enter"},
        {MB_YESNO | MB_ICONQUESTION, Act::Esc, IDNO, "Yes/No, Esc"},
        {MB_YESNO | MB_ICONQUESTION, Act::First, IDYES, "Yes/No, click on Ano"},
        {MB_YESNO | MB_ICONQUESTION, Act::Last, IDNO, "Yes/No, click on Ne"},
        {MB_YESNO | MB_ICONQUESTION, Act::CloseBox, IDNO, "Yes/No, close box"},
        {MB_YESNO | MB_ICONQUESTION, Act::CloseWindow, IDNO, "Yes/No, the window closed"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> labels;
        AnswerByInput([&] {
            for (TButton* b : Box()->Buttons())
                labels.push_back(b->Caption());
            switch (c.act) {
            case Act::Enter:
                R().LaterKey(0, Key::Enter);
                break;
            case Act::Esc:
                R().LaterKey(0, Key::Escape);
                break;
            case Act::First:
                R().LaterClick(0, Box()->Buttons().front());
                break;
            case Act::Last:
                R().LaterClick(0, Box()->Buttons().back());
                break;
            case Act::CloseBox:
                R().LaterClick(0, BoxControl("btnClose"));
                break;
            case Act::CloseWindow: {
                InputEvent e;
                e.type = InputEvent::Type::CloseRequest;
                R().Later(0, e);
                break;
            }
            }
        });
        EXPECT_EQ(Application->MessageBox("Otázka?", "T", c.flags), c.answer) << c.what;
        EXPECT_EQ(Backend().shownBoxes.back().answer, c.answer) << c.what;
        EXPECT_FALSE(Backend().shownBoxes.back().unanswered) << c.what;
        const std::vector<std::string> expected = (c.flags & 0x0Fu) == MB_YESNO
                                                      ? std::vector<std::string>{"Ano", "Ne"}
                                                      : std::vector<std::string>{"OK"};
        EXPECT_EQ(labels, expected) << c.what;
        R().Pump();
        EXPECT_EQ(Box(), nullptr) << c.what << ": the box is gone afterwards";
    }
    EXPECT_FALSE(Application->Terminated()) << "closing the window closed only the box";
}

TEST_F(MessageBoxTest, ClicksAndKeysMeantForTheScreenBehindAreSwallowed) {
    int clicks = 0;
    TForm* behind = Behind(&clicks);
    auto* edit = Add<TEdit>(behind, "Name", 20, 80, 200, 24);
    behind->SetFocus();
    TControl* count = R().FindControl("Behind", "Count");
    const TPoint countAt = count->ClientToScreen({10, 10});
    AnswerByInput([&] {
        R().LaterClick(0, countAt.X, countAt.Y);
        R().LaterClick(10, countAt.X, countAt.Y);
        InputEvent typed;
        typed.type = InputEvent::Type::TextInput;
        typed.text = "xy";
        R().Later(20, typed);
        // A press behind the box that is still held when the box closes.
        InputEvent down;
        down.type = InputEvent::Type::MouseDown;
        down.x = countAt.X;
        down.y = countAt.Y;
        R().Later(30, down);
        R().LaterClick(40, Box()->Buttons().back());
    });
    int answer = 0;
    std::vector<std::string> whileOpen;
    behind->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        whileOpen.push_back("press behind");
    };
    EXPECT_EQ(answer = Application->MessageBox("Chcete opravdu ukončit aplikaci?", "T",
                                               MB_YESNO | MB_ICONQUESTION),
              IDNO);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(edit->Text(), "");
    EXPECT_TRUE(whileOpen.empty());
    EXPECT_TRUE(behind->Enabled()) << "the screen takes input again";
    // The release of the press made while the box was open goes nowhere either.
    InputEvent up;
    up.type = InputEvent::Type::MouseUp;
    up.x = countAt.X;
    up.y = countAt.Y;
    Backend().Schedule(Backend().Ticks(), up);
    R().Pump();
    EXPECT_EQ(clicks, 0);
    // The keyboard is back with the screen and its edit field, the pointer works.
    R().Type("ab");
    EXPECT_EQ(edit->Text(), "ab");
    R().Click(count);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MessageBoxTest, ABoxBeforeAnyFormStandsOnTheBlackDesktopWithAPointer) {
    Screen->SetCursor(crNone); // as during start-up
    TBitmap seen;
    CursorHandle pointer;
    AnswerByInput([&] {
        R().MoveTo(Box()->Buttons().front());
        seen = R().Screenshot();
        pointer = Backend().ShownCursor();
        R().LaterClick(0, Box()->Buttons().front());
    });
    EXPECT_EQ(Application->MessageBox("Nelze načíst některý z nainstalovaných souborů.",
                                      "Tarvena Zeměpis", MB_OK | MB_ICONERROR),
              IDOK);
    EXPECT_EQ(seen.Pixel(2, 2), clBlack);
    EXPECT_EQ(seen.Pixel(320, 240 - 40), RGB(247, 249, 252)) << "the box's face in the middle";
    EXPECT_NE(pointer, nullptr) << "the box shows a pointer although the program hides it";
    R().Pump();
    EXPECT_EQ(Backend().ShownCursor(), nullptr) << "hidden again afterwards";
    EXPECT_EQ(R().PixelAt(320, 240), clBlack) << "nothing left behind";
}

TEST_F(MessageBoxTest, ABoxRaisedInsideAWaitIsAnsweredAndTheWaitGoesOn) {
    int clicks = 0;
    TForm* f = Behind(&clicks);
    auto* waits = Add<TButton>(f, "Waits", 20, 120, 120, 30);
    auto* asks = Add<TButton>(f, "Asks", 200, 120, 120, 30);
    std::uint32_t waitEnded = 0, boxAt = 0;
    int answer = 0;
    waits->OnClick = [&](TObject*) {
        const std::uint32_t end = Application->Ticks() + 1000;
        while (static_cast<std::int32_t>(Application->Ticks() - end) < 0)
            Application->HandleMessage(end);
        waitEnded = Application->Ticks();
    };
    asks->OnClick = [&](TObject*) {
        boxAt = Application->Ticks();
        answer = Application->MessageBox("Uprostřed čekání?", "T", MB_YESNO | MB_ICONQUESTION);
    };
    const std::uint32_t start = Backend().Ticks();
    R().LaterClick(300, asks);
    AnswerByInput([&] {
        R().LaterClick(300, waits); // swallowed: the box is open
        R().LaterKey(500, Key::Escape);
    });
    R().Click(waits);
    EXPECT_EQ(boxAt - start, 300u);
    EXPECT_EQ(answer, IDNO);
    EXPECT_GE(waitEnded - start, 1000u);
    EXPECT_EQ(Backend().shownBoxes.size(), 1u);
    EXPECT_EQ(clicks, 0);
}

TEST_F(MessageBoxTest, ScriptedAnswersComeAtOnceAndABoxNobodyAnswersClosesAsByEsc) {
    R().AnswerNextBox(IDNO);
    EXPECT_EQ(Application->MessageBox("a", "T", MB_YESNO), IDNO);
    EXPECT_EQ(Application->MessageBox("b", "T", MB_YESNO), IDYES) << "the script is empty";
    R().AnswerNextBoxByInput();
    EXPECT_EQ(Application->MessageBox("c", "T", MB_YESNO), IDNO);
    ASSERT_EQ(Backend().shownBoxes.size(), 3u);
    EXPECT_TRUE(Backend().shownBoxes[2].unanswered);
    EXPECT_FALSE(Backend().shownBoxes[0].unanswered);
    EXPECT_EQ(Backend().shownBoxes[0].answer, IDNO);
}

TEST_F(MessageBoxTest, CzechTextShowsWholeUnderAPlainLocale) {
    const std::string old = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    std::vector<std::string> lines;
    int inked = 0;
    Backend().onBoxShown = [&](const HeadlessBackend::ShownBox& box) {
        lines = Box()->Lines();
        // The text's line is inked across its whole measured width.
        const TRect r = Box()->BoxRect();
        const TPoint origin = Box()->ClientToScreen({r.Left, r.Top});
        for (int x = origin.X; x < origin.X + r.Width(); ++x)
            for (int y = origin.Y + 40; y < origin.Y + r.Height() - 60; ++y)
                if (box.screen.Pixel(x, y) == RGB(28, 36, 48)) ++inked;
    };
    Application->MessageBox("Nelze načíst, chybí ěščřžýáíé", "T", MB_OK);
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(lines, std::vector<std::string>{"Nelze načíst, chybí ěščřžýáíé"});
    EXPECT_GT(inked, 20);
}

} // namespace
