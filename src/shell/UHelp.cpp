#include "UHelp.h"

#include "UMisc.h"

TwndHelp* wndHelp = nullptr;

TwndHelp::TwndHelp(TComponent* owner) : TNoEraseForm(owner) {
    Name = "wndHelp";
    BorderStyle = TBorderStyle::bsNone;
    SetClientSize(640, 480);
    SetColor(kScreenColor);
    SetFormStyle(TFormStyle::fsStayOnTop);
    KeyPreview = true;
    Position = TPosition::poScreenCenter;
    SetCursor(crProgramArrow);
    SetVisible(false);
    OnKeyPress = [this](TObject* s, char32_t& k) { FormKeyPress(s, k); };

    Pozadi = Place(Make<TImage>("Pozadi"), 0, 0, 640, 480);
    Pozadi->SetAlign(TAlign::alClient);
    Pozadi->IncrementalDisplay = true;
    Pozadi->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PozadiMouseDown(s, b, sh, x, y);
    };

    Cas = Make<TTimer>("Cas");
    Cas->SetEnabled(false);
    Cas->SetInterval(1000);
    Cas->OnTimer = [this](TObject* s) { CasTimer(s); };
}

std::string TwndHelp::PagePicture(int page) {
    switch (page) {
    case 0:
        return "BMP\\title.bmp";
    case -1:
        return "BMP\\help\\autori.bmp";
    case -2:
        return "BMP\\help\\setup.bmp";
    case -3:
        return "BMP\\help\\testsum.bmp";
    default:
        return "BMP\\help\\" + std::to_string(page) + ".bmp";
    }
}

void TwndHelp::ShowPage(int page) {
    Pozadi->Picture().LoadFromFile(CdPath + PagePicture(page));
    Ticks = 0;
    if (page == 0) Cas->SetEnabled(true);
    Show();
}

void TwndHelp::HidePage() {
    Cas->SetEnabled(false);
    Hide();
}

void TwndHelp::FormKeyPress(TObject*, char32_t&) {
    HidePage();
}

void TwndHelp::PozadiMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    HidePage();
}

void TwndHelp::CasTimer(TObject*) {
    if (Ticks > 9) {
        HidePage();
    } else {
        ++Ticks;
    }
}
