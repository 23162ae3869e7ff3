#include "InstallLogic.h"

#include "Files.h"
#include "Paths.h"
#include "Profile.h"

#include <system_error>
#include <vector>

namespace installer {

Installation FindInstallation(const std::filesystem::path& systemFolder) {
    Installation result;
    auto file = paths::Resolve(paths::ToUtf8(systemFolder) + "/TARVENA.INI");
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec)) return result;
    // A missing section reads as an empty HD, which gets the same message.
    result.installDir = profile::ReadString(*file, "ZEM", "HD", "");
    result.state = !result.installDir.empty() && paths::DirectoryExists(result.installDir)
                       ? Installation::State::Found
                       : Installation::State::NotInstalled;
    return result;
}

bool ProgramExists(const std::string& installDir) {
    return paths::FileExists(installDir + kProgramFile);
}

void ReplaceProgram(const std::string& installDir, const Payload& payload) {
    const std::vector<std::uint8_t> bytes(payload.data, payload.data + payload.size);
    files::WriteAtomically(installDir + kProgramFile, bytes, /*executable=*/true);
}

void RemoveStaleBackup(const std::string& installDir) {
    if (auto old = paths::Resolve(installDir + kBackupFile)) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(*old, ec)))
            std::filesystem::remove(*old, ec);
    }
}

} // namespace installer
