#include "UMisc.h"

// Kept apart from the configuration code: it calls the window-bound
// LoadCursors, and the logic library must link without a window system.
void InitMisc() {
    ReadConfiguration();
    SetSoundPaths();
    LoadCursors();
    UsedLines = new TLChSet(30); // never freed: used until the process ends
    RoundLines = new TLChSet(10);
}
