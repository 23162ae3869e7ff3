#include "UMisc.h"

// Kept apart from the configuration code: it calls the window-bound
// LoadCursors, and the logic library must link without a window system.
void InitMisc() {
    ReadConfiguration();
    SetSoundPaths();
    LoadCursors();
    // Made once and kept until the process ends; a second start-up in one
    // process (the tests run the program again) empties them instead of leaking.
    if (UsedLines)
        *UsedLines = TLChSet(30);
    else
        UsedLines = new TLChSet(30);
    if (RoundLines)
        *RoundLines = TLChSet(10);
    else
        RoundLines = new TLChSet(10);
}
