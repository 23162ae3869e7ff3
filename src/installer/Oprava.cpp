// The patch installer: puts the geotarv it carries in place of the installed one.
// It reads no command line: the installation comes from TARVENA.INI.
#include "Payload.h"
#include "SdlBackend.h"
#include "UOprava.h"

int main() {
    SdlOptions options;
    options.fullscreen = false;
    options.smallWindow = true;
    options.title = "Tarvena - Zeměpis";
    return OpravaMain(CreateSdlBackend(options), installer::EmbeddedPayload());
}
