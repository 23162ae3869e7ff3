#pragma once
// The window rules every form of the quiz shares.
#include "ExtImage.h"
#include "Forms.h"
#include "ImageButton.h"

#include <string>

// The dark blue of every screen (red 33, green 89, blue 140).
inline constexpr TColor kScreenColor = 9197857;

// Every window of the quiz except the black background never erases its own
// background: where its controls paint nothing, what lies beneath shows through.
class TNoEraseForm : public TForm {
  public:
    explicit TNoEraseForm(TComponent* owner) : TForm(owner) { SetEraseBackground(false); }
};

// A screen: borderless, 640×480, dark blue, centred, the program's arrow cursor.
class TScreenForm : public TNoEraseForm {
  public:
    explicit TScreenForm(TComponent* owner);
};

// Loads a picture button's normal and hover pictures (paths under CdPath) and
// shows the normal one.
void LoadButtonPictures(TImageButton* button, const std::string& normal, const std::string& hover);
// Gives the control the program's click and entering sounds.
void GiveSounds(TImageButton* button);
void GiveSounds(TExtImage* image);
// Gives the sounds to every picture button among the form's controls (and, with
// extImagesToo, to every TExtImage).
void GiveSoundsToAll(TWinControl* parent, bool extImagesToo);
// Creates a control with its place, e.g. Place(Make<TImage>("Pozadi"), 0, 0, 640, 480).
template <class T> T* Place(T* control, int left, int top, int width, int height) {
    control->SetBounds(left, top, width, height);
    return control;
}
