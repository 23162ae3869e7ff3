#pragma once
// The full-screen pages of the help window: the game help pages 1..4, the
// setup and test summary help, and the page about the program.
#include "Canvas.h"

void GameHelpPage(Canvas& c, int gameKind);
void SetupHelpPage(Canvas& c);
void SummaryHelpPage(Canvas& c);
void AuthorsPage(Canvas& c);
