#pragma once
// The picture tasks screen (game kind 4): a round of ten or five rows, each a
// task drawn from the topic's task files and shown as a caption; a click on a
// row opens its task window, where the pupil answers.
#include "PictureTaskLogic.h"
#include "RoundGame.h"
#include "TaskWindow.h"

#include <array>

class TwndObrazky : public TRoundGame, public TTaskHost {
  public:
    explicit TwndObrazky(TComponent* owner);

    std::array<TLabel*, kRowCount> lbOt{};   // row captions, tags 1..10
    std::array<TExtImage*, kRowCount> Odp{}; // answered marks, tags 1..10
    TPanel* zakryti;                         // covers rows 6..10 in a round of five
    TImage* Poz;
    TBitmap AnsweredMark;
    // The task files, their marks, the draw and the task table.
    TPictureTasks Tasks;
    int CurrentRow = 0;

    // Reads the topic's task files for a new game. Returns false, after telling
    // the pupil, when they offer fewer tasks than ExampleCount; the setup screen
    // then stays. A file that cannot be read or a number that is none throws.
    bool LoadTasks();
    bool CanStart() override { return LoadTasks(); }
    // Draws a task for every row of the round and shows the captions.
    void ChooseTasks();
    void LoadQuestions() override { ChooseTasks(); }

    // Opens the row's task window: for an answer, or (solution) showing the right
    // answer next to the pupil's. False when the row's kind has no window.
    bool OpenTask(int row, bool solution);

    // Handlers.
    void MapaClick(TObject* sender);
    void CheckDown(TObject* sender, TMouseButton b, TShiftState s, int x, int y) override;
    void ibNoveMouseDown(TObject* sender, TMouseButton b, TShiftState s, int x, int y) override;

    // What the task windows see.
    TOtazka& Task(int row) override { return Tasks.Rows.at(static_cast<std::size_t>(row)); }
    int OpenedRow() const override { return CurrentRow; }
    bool Evaluated() const override { return evaluated; }

  protected:
    bool RowIsRight(int row) const override { return Tasks.Rows[row].IsRight(); }
    std::string RowHint(int) const override { return {}; }
    void FitRound(int size) override;
    void ResetRow(int row) override;
    void LockRow(int row) override;
    void FormCreateRows() override;
};

// What the pupil is told when the topic's task files cannot fill the game.
std::string TooFewTasksMessage(int available);

extern TwndObrazky* wndObrazky;
