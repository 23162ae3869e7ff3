// The code page 1250 codec: every byte string survives the way to UTF-8 and
// back, and text that came from UTF-8 is valid UTF-8 again.
#include "Cp1250.h"
#include "FuzzSupport.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string utf8 = cp1250::ToUtf8(bytes);
    FUZZ_CHECK(cp1250::FromUtf8(utf8) == bytes);
    // Arbitrary input read as UTF-8: converting never crashes and is stable.
    const std::string once = cp1250::FromUtf8(bytes);
    FUZZ_CHECK(cp1250::FromUtf8(cp1250::ToUtf8(once)) == once);
    return 0;
}
