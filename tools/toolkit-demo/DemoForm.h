#pragma once
// A form with one of every control the screens are made of. The demonstration
// program shows it in a real window; the end-to-end test builds the same form
// on the headless backend and compares the two pictures.
#include "Forms.h"
#include "MessageBoxFlags.h"

#include <functional>
#include <string>

// What the pupil has done to the form so far, for whoever watches it.
struct DemoState {
    bool shown = false;
    int clicks = 0;           // "Klikni" button
    int panelClicks = 0;      // the rounded panel (inside its region only)
    int timerTicks = 0;       // the timer stops itself after kTimerTicks
    int boxAnswer = 0;        // answer of the message box behind "Zpráva"
    std::string text;         // the edit's text
    TPoint lastPress{-1, -1}; // desktop coordinates of the last press on the form itself
    int lastButton = -1;      // 0 left, 1 right, 2 middle
    TShiftState lastShift = 0;
    // "key=value" lines.
    std::string Serialise() const;
};

class TDemoForm : public TForm {
  public:
    explicit TDemoForm(TComponent* owner);
    static constexpr int kTimerTicks = 3;
    static constexpr unsigned kTimerInterval = 100;
    static constexpr const char* kTitle = "Ukázka toolkitu";
    static constexpr const char* kBoxCaption = "Ukázka toolkitu: zpráva";
    static constexpr const char* kBoxText = "Chcete pokračovat?\n\rDruhý řádek zprávy.";
    static constexpr unsigned kBoxFlags = MB_YESNO | MB_ICONQUESTION;
    static constexpr const char* kGraphicsCardText =
        "Grafická karta neumožňuje okamžité přepnutí rozlišení monitoru.\n\r"
        "Bude uchováno aktuální rozlišení.";

    TImage* Obrazek;
    TLabel* Nadpis;
    TLabel* lbKliky;
    TLabel* lbCasovac;
    TLabel* lbOdpoved;
    TLabel* lbMys;
    TPanel* Panel;
    TEdit* Jmeno;
    TButton* Tlacitko;
    TButton* Zprava;
    TTimer* Casovac;

    const DemoState& State() const { return state_; }
    void MarkShown();
    // Called after every change of the state.
    std::function<void(const DemoState&)> OnState;

    // The picture of the image control, drawn in code.
    static TBitmap DrawPicture(int width, int height);

  private:
    void Changed();
    void TlacitkoClick(TObject* Sender);
    void ZpravaClick(TObject* Sender);
    void CasovacTimer(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    DemoState state_;
};
