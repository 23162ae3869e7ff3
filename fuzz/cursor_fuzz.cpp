// Cursor files (.cur with BMP or PNG images): a cursor that loads has a sane
// size and its hot spot inside it.
#include "Backend.h"
#include "Forms.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = ScratchFile("cursor.cur", data, size);
    CursorHandle cursor = LoadCursorFromFile(path);
    if (!cursor) return 0;
    FUZZ_CHECK(cursor->width > 0 && cursor->height > 0);
    FUZZ_CHECK(cursor->argb.size() == std::size_t(cursor->width) * cursor->height);
    FUZZ_CHECK(cursor->hotX >= 0 && cursor->hotX < cursor->width);
    FUZZ_CHECK(cursor->hotY >= 0 && cursor->hotY < cursor->height);
    return 0;
}
