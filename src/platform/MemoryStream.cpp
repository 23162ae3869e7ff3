#include "MemoryStream.h"

#include "Files.h"

#include <algorithm>
#include <cstring>

void TMemoryStream::LoadFromFile(const std::string& text) {
    bytes_ = files::ReadAll(text);
    position_ = 0;
}

std::size_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    std::int64_t base = 0;
    if (origin == TSeekOrigin::Current) base = static_cast<std::int64_t>(position_);
    if (origin == TSeekOrigin::End) base = static_cast<std::int64_t>(bytes_.size());
    position_ = static_cast<std::size_t>(std::max<std::int64_t>(0, base + offset));
    return position_;
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
    if (position_ >= bytes_.size()) return 0;
    std::size_t n = std::min(count, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

int TMemoryStream::ReadByte() {
    if (position_ >= bytes_.size()) return -1;
    return bytes_[position_++];
}

void TMemoryStream::Write(const void* data, std::size_t count) {
    if (count == 0) return;
    if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
    std::memcpy(bytes_.data() + position_, data, count);
    position_ += count;
}

void TMemoryStream::Clear() {
    bytes_.clear();
    position_ = 0;
}
