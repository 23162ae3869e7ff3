#pragma once
// Decoders of the picture formats a bitmap loads. Each checks the header of an
// open file at once and returns a source that decodes the pixels on first use.
#include "PixelStore.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

struct OpenedPicture {
    int width = 0, height = 0;
    std::unique_ptr<LazySource> source;
};

// Opens a picture for its decoder under the installation's file rules (a
// regular file of sane size); nothing when refused. Never throws.
std::FILE* ReopenPicture(const std::filesystem::path& file) noexcept;

// `f` is positioned at the start of a file of `size` bytes; `file` is where the
// source reopens it to decode; `name` is the path as the program wrote it (for
// error messages). Throw EInvalidGraphic for a broken or unsupported header.
OpenedPicture OpenBmp(std::FILE* f, std::uint64_t size, const std::filesystem::path& file,
                      const std::string& name);
OpenedPicture OpenJpeg(std::FILE* f, const std::filesystem::path& file, const std::string& name);
