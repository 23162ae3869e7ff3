#pragma once
// The hint bubble that game screens show beside a wrong evaluation icon while
// the mouse button is held on it: three pictures and one line of text.
#include "ScreenForm.h"

#include <string>

class TwndHint : public TNoEraseForm {
  public:
    explicit TwndHint(TComponent* owner);

    TImage* LPozadi;
    TImage* RPozadi;
    TImage* Pozadi;
    TLabel* Text;

    // Shows the bubble with `text` so that its right end lies 7 pixels right of
    // the icon's left edge and its top 23 pixels below the icon's top (desktop
    // coordinates of the icon's top-left corner).
    void ShowBeside(const std::string& text, int iconScreenLeft, int iconScreenTop);

  private:
    void FormCreate(TObject* sender);
};

extern TwndHint* wndHint;
