// The quiz. It reads no command line: everything comes from TARVENA.INI.
#include "Program.h"
#include "SdlBackend.h"
#include "UMisc.h"

int main() {
    SdlOptions options;
    // The window is made with the first frame, before the program sets its
    // application title; this is the text of its title bar and task-bar button.
    options.title = kProgramTitle;
    return GeotarvMain(CreateSdlBackend(options));
}
