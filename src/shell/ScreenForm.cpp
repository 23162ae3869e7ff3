#include "ScreenForm.h"

#include "UMisc.h"

TScreenForm::TScreenForm(TComponent* owner) : TNoEraseForm(owner) {
    BorderStyle = TBorderStyle::bsNone;
    SetClientSize(640, 480);
    SetColor(kScreenColor);
    Position = TPosition::poScreenCenter;
    SetCursor(crProgramArrow);
    SetVisible(false);
}

void LoadButtonPictures(TImageButton* button, const std::string& normal, const std::string& hover) {
    button->Pict().LoadFromFile(CdPath + normal);
    button->OnPict().LoadFromFile(CdPath + hover);
    button->Picture().Assign(button->Pict());
}

void GiveSounds(TImageButton* button) {
    button->SetClickZvuk(ClickSoundPath);
    button->SetOnZvuk(EnterSoundPath);
}

void GiveSounds(TExtImage* image) {
    image->SetClickZvuk(ClickSoundPath);
    image->SetOnZvuk(EnterSoundPath);
}

void GiveSoundsToAll(TWinControl* parent, bool extImagesToo) {
    for (TControl* c : parent->Controls()) {
        if (auto* b = dynamic_cast<TImageButton*>(c)) {
            GiveSounds(b);
        } else if (auto* e = dynamic_cast<TExtImage*>(c); e && extImagesToo) {
            GiveSounds(e);
        }
        if (auto* w = dynamic_cast<TWinControl*>(c)) GiveSoundsToAll(w, extImagesToo);
    }
}
