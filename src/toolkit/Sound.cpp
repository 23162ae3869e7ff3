#include "Forms.h"
#include "Paths.h"

#include <filesystem>

void PlaySoundFile(const std::string& path) {
    if (!Application || !Application->HasBackend()) return;
    // The program's path text (any separators, any letter case) names the file.
    const auto file = paths::Resolve(path);
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec)) return;
    Application->GetBackend().PlaySound(file->string());
}
