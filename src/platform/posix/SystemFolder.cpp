#include "SystemFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

std::filesystem::path SystemFolder() {
    // A relative XDG_CONFIG_HOME is invalid by the convention and is ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "tarvena";
    const char* home = std::getenv("HOME");
    std::filesystem::path homeDir;
    if (home && home[0] == '/') {
        homeDir = home;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        homeDir = pw->pw_dir;
    } else {
        homeDir = "/";
    }
    return homeDir / ".config" / "tarvena";
}
