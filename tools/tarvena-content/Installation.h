#pragma once
// The installation folder's data files besides the question files: grade
// ranges, empty result tables and log, and the picture task files.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using Progress = std::function<void(const std::string&)>;

// Writes the file through a temporary file in the same folder and a rename,
// unless it already holds exactly these bytes. Returns whether it wrote.
bool WriteIfChanged(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// The grade ranges: five lines "low|high|word", grade 1 first, CP1250, CR LF.
std::vector<std::uint8_t> GradeRangesFile();

// Creates what is missing and refreshes what the tool owns. Never touches an
// existing result table, log or grade file: they hold the school's data.
// Returns the number of files written.
// With generated maps the picture task files come from them, else each topic
// gets the coordinate-grid task.
struct GeneratedMaps;
int WriteInstallationData(const std::filesystem::path& installDir, const Progress& progress,
                          const GeneratedMaps* maps = nullptr);
