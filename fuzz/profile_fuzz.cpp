// TARVENA.INI as both programs read it: any bytes give a value or the default,
// never a crash; a value never spans lines.
#include "FuzzSupport.h"
#include "Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = ScratchFile("TARVENA.INI", data, size);
    for (const char* key : {"CD", "HD", "cd"}) {
        const std::string value = profile::ReadString(path, "ZEM", key, "(default)");
        FUZZ_CHECK(value.find('\n') == std::string::npos);
    }
    return 0;
}
