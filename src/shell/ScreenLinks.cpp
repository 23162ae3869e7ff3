#include "ScreenLinks.h"

TScreenLinks& ScreenLinks() {
    static TScreenLinks links;
    return links;
}

void ShowSetupScreen() {
    if (ScreenLinks().ShowSetup) ScreenLinks().ShowSetup();
}

TForm* ScreenFor(std::uint16_t code) {
    return ScreenLinks().ScreenFor ? ScreenLinks().ScreenFor(code) : nullptr;
}

IGameScreen* GameScreenOf(TGameKind kind) {
    return ScreenLinks().GameScreen ? ScreenLinks().GameScreen(kind) : nullptr;
}

IResultsTable* ResultsTable() {
    return ScreenLinks().Results ? ScreenLinks().Results() : nullptr;
}
