#pragma once
// The help window: a full-screen picture on top of everything — the title page
// at start, the authors' page and the help pages. Any key or click closes it;
// the title page also closes itself after about eleven seconds.
#include "ScreenForm.h"

#include <cstdint>

class TwndHelp : public TNoEraseForm {
  public:
    explicit TwndHelp(TComponent* owner);

    TImage* Pozadi;
    TTimer* Cas;
    std::uint8_t Ticks = 0; // timer events since the page was shown

    // Page 0 the title, 1..4 the games' help, -1 authors, -2 setup, -3 test summary.
    void ShowPage(int page);
    void HidePage();
    static std::string PagePicture(int page);

  private:
    void FormKeyPress(TObject* sender, char32_t& key);
    void PozadiMouseDown(TObject* sender, TMouseButton b, TShiftState s, int x, int y);
    void CasTimer(TObject* sender);
};

extern TwndHelp* wndHelp;
