// The window-bound shared services: waiting while the screens stay alive, and
// the program's cursors.
#include "Forms.h"
#include "Paths.h"
#include "Ticks.h"
#include "UMisc.h"

void WaitPumping(std::uint32_t ms) {
    // The end time wraps with the tick count; comparing on the wrapping clock keeps
    // a wait that straddles the wrap from lasting 49 days.
    const std::uint32_t end = Application->Ticks() + ms;
    while (TickBefore(Application->Ticks(), end)) {
        // Sleeps until the next message or the end time instead of spinning.
        Application->HandleMessage(end);
    }
}

void LoadCursors() {
    struct Row {
        TCursor number;
        const char* file;
        TCursor fallback;
    };
    static constexpr Row rows[] = {
        {crProgramHand, "cur\\hand.cur", crHandPoint},
        {crProgramArrow, "cur\\arrow.cur", crArrow},
        {crProgramHelp, "cur\\help.cur", crHelp},
    };
    for (const Row& row : rows) {
        const std::string path = CdPath + row.file;
        if (paths::FileExists(path)) {
            // A file that fails to load leaves the number without a cursor of its own.
            Screen->SetCursors(row.number, LoadCursorFromFile(path));
        } else {
            Screen->SetCursors(row.number, SystemCursor(row.fallback));
        }
    }
}
