#pragma once
// The photo task window (kind O): a photograph with a question above it and
// three answers below it; the pupil clicks an answer or the box beside it.
#include "TaskWindow.h"

#include <array>

class TwndFoto : public TTaskWindow {
  public:
    explicit TwndFoto(TComponent* owner);

    TImage* Pozadi;
    TImage* Foto;                     // centred, not scaled: a larger photo is cut at the edges
    std::array<TLabel*, 3> Moznost{}; // answer slots 0..2
    std::array<TImage*, 3> Flag{};    // their mark boxes
    TBitmap RightMark, WrongMark, AnsweredMark;
    int TaskRow = 0;

    void LoadTask(int row);
    void ShowAnswer(int row);
    void ShowSolution(int row);

    void LabelClick(TObject* sender);

  private:
    void FormCreate(TObject* sender);
    void ClearMarks();
    void Mark(int slot, const TBitmap& picture);
};

extern TwndFoto* wndFoto;
