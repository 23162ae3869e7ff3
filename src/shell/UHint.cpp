#include "UHint.h"

#include "UMisc.h"

TwndHint* wndHint = nullptr;

TwndHint::TwndHint(TComponent* owner) : TNoEraseForm(owner) {
    Name = "wndHint";
    BorderStyle = TBorderStyle::bsNone;
    SetClientSize(161, 34);
    SetColor(clBtnFace);
    SetVisible(false);

    LPozadi = Place(Make<TImage>("LPozadi"), 0, 0, 10, 34);
    LPozadi->SetAlign(TAlign::alLeft);
    LPozadi->SetTransparent(true);
    LPozadi->SetCursor(crHandPoint);
    RPozadi = Place(Make<TImage>("RPozadi"), 144, 0, 17, 34);
    RPozadi->SetAlign(TAlign::alRight);
    Pozadi = Place(Make<TImage>("Pozadi"), 10, 0, 134, 34);
    Pozadi->SetAlign(TAlign::alClient);
    Pozadi->SetStretch(true);
    for (TImage* i : {LPozadi, RPozadi, Pozadi})
        i->IncrementalDisplay = true;

    Text = Place(Make<TLabel>("Text"), 10, 11, 0, 0);
    Text->SetAutoSize(true);
    Text->SetTransparent(true);
    Text->SetColor(clWhite);
    Text->Font().SetColor(clBlack);
    Text->Font().SetHeight(-15);
    Text->Font().SetName("MS Sans Serif");

    OnCreate = [this](TObject* s) { FormCreate(s); };
}

// The right and middle pieces take the colour of their pixel (1, 1) as transparent.
static void LoadWithCornerTransparency(TImage* image, const std::string& path) {
    image->Picture().LoadFromFile(path);
    TBitmap& b = image->Picture().Bitmap();
    b.SetTransparentColor(b.Pixel(1, 1));
    b.Transparent = true;
    image->SetTransparent(true);
}

void TwndHint::FormCreate(TObject*) {
    LPozadi->Picture().LoadFromFile(CdPath + "bmp\\hint_1.bmp");
    LoadWithCornerTransparency(RPozadi, CdPath + "bmp\\hint_3.bmp");
    LoadWithCornerTransparency(Pozadi, CdPath + "bmp\\hint_2.bmp");
}

void TwndHint::ShowBeside(const std::string& text, int iconScreenLeft, int iconScreenTop) {
    Text->SetCaption(text);
    const int width = Text->Width() + 30;
    SetBounds(iconScreenLeft - width + 7, iconScreenTop + 23, width, Height());
    Show();
}
