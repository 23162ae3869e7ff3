#pragma once
// The map-point task window (kinds V and W): a map with marked points; the
// pupil clicks one and a flag is planted on it.
#include "TaskWindow.h"

#include <array>

class TwndObrazek : public TTaskWindow {
  public:
    explicit TwndObrazek(TComponent* owner);

    TImage* Pozadi;
    TImage* Flag1; // the chosen point, or the right one in the solution view
    TImage* Flag2; // the pupil's wrong point in the solution view
    // Invisible 15×15 click targets centred on the points, tags 1..20; where two
    // overlap, the higher number lies on top and takes the click.
    std::array<TImage*, kMaxPoints> PointImages{};
    TBitmap FullMap, ChoiceFlag, WrongFlag;

    void LoadTask(int row);
    void ShowAnswer(int index);
    void ShowSolution(int row);

    void BodClick(TObject* sender);

  protected:
    bool WhiteMargin() const override { return WhiteUnderPokr(Pozadi->Picture().Bitmap()); }

  private:
    void FormCreate(TObject* sender);
    void PlaceFlag(TImage* flag, const TBitmap& picture, int point);
};

extern TwndObrazek* wndObrazek;
