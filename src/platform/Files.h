#pragma once
// Whole-file reading and safe writing, with the program's error messages.
#include <cstdint>
#include <string>
#include <vector>

namespace files {

// Reads the whole file named by program text (resolved by paths::Resolve).
// Throws EFOpenError when it cannot be opened or read.
std::vector<std::uint8_t> ReadAll(const std::string& text);

// Replaces the file's contents atomically: writes a temporary file in the same
// folder, flushes it to disk and renames it over the target, so a crash or a full
// disk never leaves a half-written file. Throws EFCreateError / EInOutError; the
// old file stays intact on failure. `executable`: whoever may read the new file
// may also run it (a program file).
void WriteAtomically(const std::string& text, const std::vector<std::uint8_t>& bytes,
                     bool executable = false);

// Appends bytes (the file must exist). Throws EFOpenError when it cannot be opened
// for appending and EInOutError when the write fails; a failed append is rolled
// back to the old length where the system allows.
void Append(const std::string& text, const std::vector<std::uint8_t>& bytes);

}  // namespace files
