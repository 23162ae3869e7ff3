// The quiz. It reads no command line: everything comes from TARVENA.INI.
#include "Program.h"
#include "SdlBackend.h"

int main() { return GeotarvMain(CreateSdlBackend()); }
