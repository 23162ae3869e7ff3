#pragma once
// The folder that holds TARVENA.INI: $XDG_CONFIG_HOME/tarvena, or
// ~/.config/tarvena when XDG_CONFIG_HOME is unset. The programs only read it.
#include <filesystem>

std::filesystem::path SystemFolder();
