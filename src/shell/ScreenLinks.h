#pragma once
// How the screens reach one another without including each other: the setup
// screen starts a game, the games go back to the setup screen and open the
// results table, the table returns to the screen a code names. The program's
// composition root fills this in once it has created the screens; a link it has
// not filled (a screen not built, or not created by a test) does nothing.
#include "GameKinds.h"

#include <cstdint>
#include <functional>

class TBitmap;
class TForm;

// A game screen as the setup screen starts it.
class IGameScreen {
  public:
    virtual ~IGameScreen() = default;
    virtual TGameKind Kind() const = 0;
    // The game's own start sequence, ending with the screen shown over the setup
    // screen; a start that fails leaves the setup screen as it was.
    virtual void StartFromSetup() = 0;
};

// The results table as the game screens use it.
class IResultsTable {
  public:
    virtual ~IResultsTable() = default;
    // Shows the table of `kind` over the caller with its title strip (the
    // top-left of its background); leaving the table shows the screen `returnTo`.
    virtual void ViewResults(std::uint16_t returnTo, TGameKind kind,
                             const TBitmap& callerBackground) = 0;
    // Grades, logs and ranks the finished game's result, shows the table and
    // hides the caller; leaving the table shows the setup screen.
    virtual void RecordResult(TGameKind kind, const TBitmap& callerBackground, TForm* caller) = 0;
};

struct TScreenLinks {
    std::function<void()> ShowSetup;
    // The screen a results table's ReturnTo code names (nullptr: none).
    std::function<TForm*(std::uint16_t code)> ScreenFor;
    // The screen that plays a game kind (nullptr: not built).
    std::function<IGameScreen*(TGameKind kind)> GameScreen;
    std::function<IResultsTable*()> Results;
};

// The program's one set of links.
TScreenLinks& ScreenLinks();

// Conveniences that do nothing where a link is missing.
void ShowSetupScreen();
TForm* ScreenFor(std::uint16_t code);
IGameScreen* GameScreenOf(TGameKind kind);
IResultsTable* ResultsTable();
