#include "Payload.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace installer {

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    uLong crc = ::crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt at a time.
    while (size > 0) {
        const uInt chunk = static_cast<uInt>(std::min<std::size_t>(size, UINT_MAX));
        crc = ::crc32(crc, data, chunk);
        data += chunk;
        size -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

bool Intact(const Payload& payload) {
    if (!payload.data || payload.size == 0) return false;
    if (payload.size != payload.recordedSize) return false;
    return Crc32(payload.data, payload.size) == payload.recordedCrc;
}

} // namespace installer
