#include "USetup.h"

TwndSetup* wndSetup = nullptr;

TwndSetup::TwndSetup(TComponent* owner) : TScreenForm(owner) {
    Name = "wndSetup";
    Pozadi = Make<TImage>("Pozadi");
    imgZahlavi = Make<TImage>("imgZahlavi");
    ibZpet = Make<TImageButton>("ibZpet");
    imgHra1 = Make<TExtImage>("imgHra1");
    imgHra2 = Make<TExtImage>("imgHra2");
    imgHra3 = Make<TExtImage>("imgHra3");
    imgHra4 = Make<TExtImage>("imgHra4");
    img5 = Make<TExtImage>("img5");
    img10 = Make<TExtImage>("img10");
    img15 = Make<TExtImage>("img15");
    img20 = Make<TExtImage>("img20");
    imgPriklady = Make<TImage>("imgPriklady");
    Tisk = Make<TExtImage>("Tisk");
    Pokr = Make<TExtImage>("Pokr");
    Nahled = Make<TImage>("Nahled");
    edJmeno = Make<TEdit>("edJmeno");
}

TwndSetup::~TwndSetup() = default;

// The screen's behaviour follows in the next commits.
void TwndSetup::ResetSetup() {}
void TwndSetup::AnimatePokr() {}
void TwndSetup::AnimateTisk() {}
void TwndSetup::SwitchTiskOff() {}
std::string TwndSetup::PrintExport(std::uint8_t) { return {}; }
void TwndSetup::FormCreate(TObject*) {}
void TwndSetup::FormDestroy(TObject*) {}
void TwndSetup::imgHraClick(TObject*) {}
void TwndSetup::PrikladyClick(TObject*) {}
void TwndSetup::edJmenoChange(TObject*) {}
void TwndSetup::PokrClick(TObject*) {}
void TwndSetup::TiskClick(TObject*) {}
void TwndSetup::ibZpetClick(TObject*) {}
void TwndSetup::imgZahlaviClick(TObject*) {}
void TwndSetup::Animate(TExtImage*, const TImageList&) {}
void TwndSetup::ShowKindPicture(int, bool) {}
void TwndSetup::ShowCountPicture(TExtImage*, bool) {}
void TwndSetup::StartGame() {}
