#pragma once
// The test game screen: one question at a time with three answers; after the
// last answer the summary screen in use takes over.
#include "GameFrame.h"
#include "ScreenLinks.h"
#include "TestLogic.h"

#include <array>
#include <cstdint>

class TwndTest : public TGameFrame, public IGameScreen {
  public:
    explicit TwndTest(TComponent* owner);
    ~TwndTest() override;

    TGameKind Kind() const override { return TGameKind::Test; }
    // LoadQuestions, StartTest, ShowNextQuestion, then shown over the setup
    // screen; a question file too short for the test leaves the setup screen.
    void StartFromSetup() override;

    TLabel* lbOtazka;
    std::array<TLabel*, 3> lbOdp{};  // lbOdp1..lbOdp3 (tags 1..3), the answer labels
    std::array<TImage*, 3> Vyhodn{}; // Vyhodn1..Vyhodn3 (tags 1..3)
    TBitmap PicRight, PicWrong, PicChosen;
    // The program's own texts over plain parts of the background: the place of
    // the question ("Otázka 3 z 10"), the instruction above the answers and the
    // hint at the foot, which follow the state of the test.
    TLabel* lbPozice;
    TLabel* lbPokyn;
    TLabel* lbNapoveda;

    // The run of the test; the summary screens read and write it.
    TTestState Test;

    // Reads the topic's question file with fresh answer places. Returns false
    // (after telling the pupil) when the file holds fewer questions than
    // ExampleCount; the setup screen then stays.
    bool LoadQuestions();
    // Paints the topic header and starts a fresh run.
    void StartTest();
    // Draws a question not asked yet and shows it.
    void ShowNextQuestion();
    // All answers in: fills and shows the summary screen in use.
    void FinishTest();
    // The question at position pos (1..20) with the chosen answer marked.
    void ShowAnsweredQuestion(int pos);
    // Marks the right answer, and a wrong chosen one, of the question at pos.
    void ShowAnswerMarks(int pos);

    // The smallest character height an answer is shrunk to; a longer answer is
    // cut off at the label's edge rather than made unreadable.
    static constexpr int kMinAnswerHeight = 9;
    // Sets the label's font to character height 16, then makes it smaller while
    // the caption is wider than the label (down to kMinAnswerHeight).
    static void FitAnswer(TLabel* label);

    // Handlers.
    void lbOdpClick(TObject* sender);
    void ibNoveMouseDown(TObject* sender, TMouseButton b, TShiftState s, int x, int y) override;
    void ibZpetClick(TObject* sender) override;

  protected:
    void FormCreateOwn() override;

  private:
    void ClearMarks();
    void ShowTexts(int position);
    void ShowMark(int slot, const TBitmap& picture);
};

class TTestSummary;
// The summary screen in use: the twenty-place one for more than ten questions.
TTestSummary* SummaryInUse();

extern TwndTest* wndTest;
