#include "ExtImage.h"

#include "Forms.h"

// The toolkit tells disabled controls about the mouse too; they stay quiet here.
void TExtImage::MouseEnter() {
    if (!Enabled()) return;
    if (!onZvuk_.empty()) PlaySoundFile(onZvuk_);
    if (OnMouseEnter) OnMouseEnter(this);
}

void TExtImage::MouseLeave() {
    if (Enabled() && OnMouseLeave) OnMouseLeave(this);
}

void TExtImage::Click() {
    if (Enabled() && !clickZvuk_.empty()) PlaySoundFile(clickZvuk_);
    TImage::Click();
}
