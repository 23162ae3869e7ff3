#pragma once
// The matching game: questions in a column on the left, their answers on white
// rounded panels beside them in a random order. The pupil drags a panel onto
// another to make the two exchange their answers, then asks for the evaluation.
#include "MatchingLogic.h"
#include "RoundGame.h"

#include <array>

// An answer panel: it always returns home after a drag; only its text moves on.
class TMujPanel : public TPanel {
  public:
    explicit TMujPanel(TComponent* owner) : TPanel(owner) {}
    TLabel* Text = nullptr;
    int HomeLeft = 0;
    int HomeTop = 0;
};

class TwndSpoj : public TRoundGame {
  public:
    explicit TwndSpoj(TComponent* owner);

    std::array<TLabel*, kRowCount> lbOt{};      // lbOt1..lbOt10 (tags -1..-10)
    std::array<TMujPanel*, kRowCount> Panels{}; // answer panel of row 1..10
    TLabel* lbOdpovedi = nullptr;               // the answers' column heading

    // The round being played.
    spoj::TMatchingRound Round;

    // The outline of an answer panel: a rounded rectangle with 20×20 corners.
    static constexpr int kPanelWidth = 230;
    static constexpr int kPanelHeight = 20;

    // The setup screen asks before starting: false (after telling the pupil)
    // when the topic's file has fewer different pairs than ExampleCount.
    bool CanStart() override;
    void LoadQuestions() override;
    void ShuffleAnswers();
    // The answer panel under the desktop point (visible panels only, the dragged
    // one last); nullptr when none.
    TMujPanel* FindDropTarget(TPoint screenPoint) const;
    // The row (1..10) of an answer panel.
    int RowOf(const TControl* panel) const;

    // A drag in progress, and its panel.
    bool dragging = false;
    TMujPanel* Dragged() const { return dragged_; }

    // Handlers of the panels and of their labels (which pass theirs on).
    void OvalMouseDown(TObject* sender, TMouseButton b, TShiftState s, int x, int y);
    void OvalMouseMove(TObject* sender, TShiftState s, int x, int y);
    void OvalMouseUp(TObject* sender, TMouseButton b, TShiftState s, int x, int y);
    void TextMouseDown(TObject* sender, TMouseButton b, TShiftState s, int x, int y);
    void TextMouseMove(TObject* sender, TShiftState s, int x, int y);
    void TextMouseUp(TObject* sender, TMouseButton b, TShiftState s, int x, int y);

  protected:
    void FormCreateRows() override;
    bool RowIsRight(int row) const override;
    std::string RowHint(int row) const override;
    void FitRound(int size) override;
    // The answers' column heading asks for dragging only while that works.
    void ShowRoundState() override;
    void ResetRow(int row) override;
    void LockRow(int row) override;

  private:
    void CreatePanels();
    void ShowAnswer(int slot);
    // Ends the drag: the panel goes home; dropped on another answer panel, the
    // two exchange their answers.
    void Drop(TPoint screenPoint, bool exchange);
    TMujPanel* dragged_ = nullptr;
    int grabX_ = 0, grabY_ = 0; // the press point in the dragged panel
};

extern TwndSpoj* wndSpoj;
