#pragma once
// What the installer does to files, without a window: finding the installation
// through TARVENA.INI and putting the carried program in place.
#include "Payload.h"

#include <filesystem>
#include <string>

namespace installer {

inline constexpr const char* kProgramFile = "geotarv.exe";
inline constexpr const char* kBackupFile = "geotarv.old";

struct Installation {
    enum class State { NoConfiguration, NotInstalled, Found };
    State state = State::NoConfiguration;
    std::string installDir; // the value of HD, as written there
};

// Reads HD of section ZEM from TARVENA.INI in `systemFolder` (only reads it).
Installation FindInstallation(const std::filesystem::path& systemFolder);

bool ProgramExists(const std::string& installDir);

// Puts the carried program in place as installDir + "geotarv.exe": written to a
// temporary file in the same folder, flushed, made executable and renamed over
// the old program, so the folder always holds a whole program, old or new.
// Throws EFCreateError / EInOutError; on failure nothing in the folder changed.
void ReplaceProgram(const std::string& installDir, const Payload& payload);

// Removes a "geotarv.old" left by an earlier installer, if there is one.
void RemoveStaleBackup(const std::string& installDir);

} // namespace installer
