#pragma once
// Paths as the program writes them: a prefix (CdPath/HdPath, plain text) glued
// to a relative path written with '\'. Only this module turns such text into a
// file-system path: both separators are accepted and every component is matched
// without regard to letter case (an exact match is preferred).
#include <filesystem>
#include <optional>
#include <string>

namespace paths {

// The existing file or folder the text names, or nothing.
std::optional<std::filesystem::path> Resolve(const std::string& text);

// For creating a file: resolves every existing component case-insensitively
// and keeps the rest as written. Never fails.
std::filesystem::path ForWriting(const std::string& text);

// The file-system path of UTF-8 text and back. Windows keeps paths in UTF-16,
// where a plain std::string would pass through the ANSI code page and lose
// Czech letters; on POSIX both are the bytes as they are.
std::filesystem::path FromUtf8(const std::string& text);
std::string ToUtf8(const std::filesystem::path& path);

bool FileExists(const std::string& text);
bool DirectoryExists(const std::string& text);

} // namespace paths
