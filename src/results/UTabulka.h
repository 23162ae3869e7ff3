#pragma once
// The results table: the ten best results of one topic and game kind, opened
// over a game screen (viewing) or at the end of a game (recording).
#include "ScreenForm.h"

#include <array>
#include <cstdint>
#include <string>

// Screens the table returns to when it is left.
enum ReturnCode : std::uint16_t {
    rtTest = 1,
    rtSpoj = 2,
    rtSpravne = 3,
    rtObrazky = 4,
    rtTestSummary = 5,  // the test summary screen in use
    rtSetup = 100,
};

class TwndTabulka : public TScreenForm {
public:
    explicit TwndTabulka(TComponent* owner);
    ~TwndTabulka() override;

    TImage* Pozadi;
    TImageButton* ibZpet;
    std::uint16_t ReturnTo = 0;

    // The viewing sequence of a game screen's table button: the table of
    // HdPath + TopicNo + suffix (e.g. "_a.res") with the caller's title strip (the
    // top-left 238×80 of its background picture), shown over the caller. A results
    // file that cannot be read stops it with the caller unchanged.
    void ViewResults(std::uint16_t returnTo, const std::string& suffix,
                     const TBitmap& callerBackground);
    // The recording sequence at the end of a game: grades, logs and ranks the
    // finished game's result, shows the table and hides the caller.
    void RecordResult(const std::string& suffix, const TBitmap& callerBackground, TForm* caller);

    // The single steps, as the sequences use them.
    void LoadResults(const std::string& fileName);
    void AddResult();
    void FillTable();

    struct Row {
        TLabel *Por, *Jmeno, *OK, *KO, *Znamka;
    };
    std::array<Row, 10> Rows{};

private:
    struct State;
    State* state_;
    void FormCreate(TObject* sender);
    void ibZpetClick(TObject* sender);
    void CopyTitleStrip(const TBitmap& callerBackground);
};

extern TwndTabulka* wndTabulka;
