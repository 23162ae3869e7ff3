#pragma once
// A growable block of bytes with a read/write position, for files that are
// loaded whole and then worked on in memory (question files are unscrambled in
// place, then split into lines).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class TSeekOrigin { Beginning, Current, End };

class TMemoryStream {
  public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    // Replaces the contents with the whole file (program text, resolved
    // case-insensitively) and moves to the start. Throws EFOpenError.
    void LoadFromFile(const std::string& text);

    std::size_t Size() const { return bytes_.size(); }
    std::size_t Position() const { return position_; }
    // Moves the position (clamped to 0; it may lie past the end, as a later
    // write then fills the gap with zeros). Returns the new position.
    std::size_t Seek(std::int64_t offset, TSeekOrigin origin);

    // Reads up to `count` bytes from the position; returns how many it read.
    std::size_t Read(void* buffer, std::size_t count);
    // The byte at the position (and moves on), or -1 at the end.
    int ReadByte();
    // Writes at the position, overwriting and growing as needed.
    void Write(const void* data, std::size_t count);
    void WriteByte(std::uint8_t value) { Write(&value, 1); }

    void Clear();
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::string_view View() const {
        return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
    }

  private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};
