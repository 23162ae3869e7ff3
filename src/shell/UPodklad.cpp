#include "UPodklad.h"

#include "UMisc.h"

TPodklad* Podklad = nullptr;

TPodklad::TPodklad(TComponent* owner) : TForm(owner) {
    Name = "Podklad";
    BorderStyle = TBorderStyle::bsNone;
    SetColor(clBlack);
    SetEnabled(false); // never takes the mouse or the keyboard
    WindowState = TWindowState::wsMaximized;
    Position = TPosition::poDefault;
    SetCursor(crProgramArrow);
    Font().SetName("MS Sans Serif");
    Font().SetHeight(-11);
    SetClientSize(688, 453); // no effect: maximised
    SetVisible(true);
}
