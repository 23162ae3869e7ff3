#include "ImageButton.h"

#include "Forms.h"

TImageButton::TImageButton(TComponent* owner) : TImage(owner) {}

void TImageButton::ShowPicture(const TBitmap& b) {
    Picture().Assign(b);
    Repaint();
}

void TImageButton::Deactivate() {
    active_ = false;
    ShowPicture(pict_);
}

void TImageButton::Activate() {
    active_ = true;
}

void TImageButton::MouseEnter() {
    if (!active_) return;
    ShowPicture(onPict_);
    // An empty sound path plays nothing (the screens always give both sounds).
    if (!onZvuk_.empty()) PlaySoundFile(onZvuk_);
}

void TImageButton::MouseLeave() {
    if (!active_) return;
    ShowPicture(pict_);
}

void TImageButton::Click() {
    if (active_ && !clickZvuk_.empty()) PlaySoundFile(clickZvuk_);
    TImage::Click();
}
