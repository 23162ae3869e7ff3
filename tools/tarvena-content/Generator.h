#pragma once
// Makes the default installation: the media tree and the installation folder.
// Incremental: a file whose recipe and tool build are unchanged since it was
// made is left alone.
#include <filesystem>
#include <iosfwd>
#include <optional>

struct GenerateOptions {
    std::optional<std::filesystem::path> media;   // media root (CdPath)
    std::optional<std::filesystem::path> install; // installation folder (HdPath)
    std::filesystem::path content;                // human-written sources
    std::optional<std::filesystem::path> maps;    // picture tasks made by maps/generate.mjs
};

// Returns the process exit code; progress goes to `out`, faults to `err`.
int Generate(const GenerateOptions& options, std::ostream& out, std::ostream& err);

// The name of the stamp file kept in the media root.
inline constexpr const char* kStampFileName = ".tarvena-content-stamps";
