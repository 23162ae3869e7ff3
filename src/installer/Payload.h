#pragma once
// The program the installer carries: its bytes as linked into the installer,
// with the length and checksum measured when it was embedded, so a damaged or
// cut installer file is noticed before anything is written.
#include <cstddef>
#include <cstdint>

namespace installer {

struct Payload {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;           // bytes between the start and end marks
    std::uint64_t recordedSize = 0; // the length measured when embedded
    std::uint32_t recordedCrc = 0;  // its CRC-32
};

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);

// Present, of the recorded length, and with the recorded checksum.
bool Intact(const Payload& payload);

// The program linked into Oprava itself (defined by the file generated at build time).
Payload EmbeddedPayload();

} // namespace installer
