#include "DemoForm.h"

#include "MessageBoxFlags.h"

#include <sstream>

std::string DemoState::Serialise() const {
    std::ostringstream s;
    s << "shown=" << shown << "\nclicks=" << clicks << "\npanelClicks=" << panelClicks
      << "\ntimerTicks=" << timerTicks << "\nboxAnswer=" << boxAnswer << "\ntext=" << text
      << "\nlastPress=" << lastPress.X << "," << lastPress.Y << "\nlastButton=" << lastButton
      << "\nlastShift=" << lastShift << "\n";
    return s.str();
}

TBitmap TDemoForm::DrawPicture(int width, int height) {
    TBitmap b(width, height);
    // Sky fading to the sea: every row its own colour, written straight into the pixels.
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = b.MutableScanLine(y);
        const int t = height > 1 ? y * 255 / (height - 1) : 0;
        const std::uint32_t c = ColorToPixel(RGB(120 - t / 3, 170 - t / 4, 230 - t / 6));
        for (int x = 0; x < width; ++x)
            row[x] = c;
    }
    TCanvas& c = b.Canvas();
    c.Brush.Color = RGB(70, 150, 60);
    c.Pen.Color = RGB(30, 80, 20);
    c.Polygon({{20, 110}, {40, 40}, {90, 25}, {150, 45}, {180, 100}, {120, 135}, {60, 130}});
    c.Pen.Color = RGB(40, 90, 200);
    c.Pen.Width = 2;
    c.MoveTo(45, 60);
    c.LineTo(80, 75);
    c.LineTo(110, 70);
    c.LineTo(150, 95);
    c.Brush.Color = clRed;
    c.FillRect(Bounds(96, 78, 6, 6));
    c.Brush.Style = TBrushStyle::bsClear;
    c.Font.SetHeight(-13);
    c.Font.SetColor(clWhite);
    c.TextOut(106, 80, "Praha");
    return b;
}

TDemoForm::TDemoForm(TComponent* owner) : TForm(owner) {
    Name = "DemoForm";
    SetCaption(kTitle);
    SetClientSize(640, 480);
    Position = TPosition::poScreenCenter;
    SetColor(9197857);
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        FormMouseDown(s, b, sh, x, y);
    };

    Obrazek = Make<TImage>("Obrazek");
    Obrazek->SetBounds(20, 20, 200, 150);
    Obrazek->Picture().Assign(DrawPicture(200, 150));

    Nadpis = Make<TLabel>("Nadpis");
    Nadpis->SetBounds(240, 20, 380, 24);
    Nadpis->Font().SetHeight(-16);
    Nadpis->Font().SetBold(true);
    Nadpis->Font().SetColor(clWhite);
    Nadpis->SetTransparent(true);
    Nadpis->SetCaption("Ukázka ovládacích prvků: žluťoučký kůň");

    auto label = [this](const std::string& name, int top) {
        TLabel* l = Make<TLabel>(name);
        l->SetBounds(240, top, 380, 20);
        l->Font().SetHeight(-14);
        l->Font().SetColor(RGB(255, 255, 200));
        l->SetTransparent(true);
        return l;
    };
    lbKliky = label("lbKliky", 60);
    lbCasovac = label("lbCasovac", 84);
    lbOdpoved = label("lbOdpoved", 108);
    lbMys = label("lbMys", 132);

    Panel = Make<TPanel>("Panel");
    Panel->SetBounds(20, 200, 200, 120);
    Panel->SetColor(RGB(240, 200, 80));
    Panel->SetRegionRoundRect(0, 0, 201, 121, 40, 40);
    Panel->SetCaption("Zaoblený panel");
    Panel->Font().SetHeight(-14);
    Panel->OnClick = [this](TObject*) {
        ++state_.panelClicks;
        Changed();
    };

    Jmeno = Make<TEdit>("Jmeno");
    Jmeno->SetBounds(240, 200, 240, 24);
    Jmeno->Font().SetHeight(-16);
    Jmeno->MaxLength = 30;
    Jmeno->OnChange = [this](TObject*) {
        state_.text = Jmeno->Text();
        Changed();
    };

    Tlacitko = Make<TButton>("Tlacitko");
    Tlacitko->SetBounds(240, 240, 110, 30);
    Tlacitko->SetCaption("Klikni");
    Tlacitko->OnClick = [this](TObject* s) { TlacitkoClick(s); };

    Zprava = Make<TButton>("Zprava");
    Zprava->SetBounds(370, 240, 110, 30);
    Zprava->SetCaption("Zpráva…");
    Zprava->OnClick = [this](TObject* s) { ZpravaClick(s); };

    Casovac = Make<TTimer>("Casovac");
    Casovac->SetInterval(kTimerInterval);
    Casovac->OnTimer = [this](TObject* s) { CasovacTimer(s); };

    Changed();
}

void TDemoForm::MarkShown() {
    state_.shown = true;
    if (OnState) OnState(state_);
}

void TDemoForm::Changed() {
    lbKliky->SetCaption("Kliknutí: " + std::to_string(state_.clicks) +
                        ", na panel: " + std::to_string(state_.panelClicks));
    lbCasovac->SetCaption("Časovač: " + std::to_string(state_.timerTicks));
    lbOdpoved->SetCaption(std::string("Odpověď: ") + (state_.boxAnswer == IDYES  ? "Ano"
                                                      : state_.boxAnswer == IDNO ? "Ne"
                                                      : state_.boxAnswer == IDOK ? "OK"
                                                                                 : "–"));
    lbMys->SetCaption(state_.lastPress.X < 0 ? "Myš: –"
                                             : "Myš: " + std::to_string(state_.lastPress.X) + ", " +
                                                   std::to_string(state_.lastPress.Y));
    if (OnState) OnState(state_);
}

void TDemoForm::TlacitkoClick(TObject*) {
    ++state_.clicks;
    Changed();
}

void TDemoForm::ZpravaClick(TObject*) {
    state_.boxAnswer = Application->MessageBox(kBoxText, kBoxCaption, kBoxFlags);
    Changed();
}

void TDemoForm::CasovacTimer(TObject*) {
    if (++state_.timerTicks >= kTimerTicks) Casovac->SetEnabled(false);
    Changed();
}

void TDemoForm::FormMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
    state_.lastPress = ClientToScreen({X, Y});
    state_.lastButton = static_cast<int>(Button);
    state_.lastShift = Shift;
    Changed();
}
