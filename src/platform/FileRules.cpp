#include "FileRules.h"

#include "Files.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace files::detail {

bool IsTemporaryName(const std::string& name) {
    // ".<file>.XXXXXX" as WriteAtomically makes them, for the files it writes.
    if (name.size() < 1 + 5 + 7 || name[0] != '.') return false;
    const std::string suffix = name.substr(name.size() - 7);
    if (suffix[0] != '.') return false;
    for (std::size_t i = 1; i < suffix.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(suffix[i]))) return false;
    std::string inner = name.substr(1, name.size() - 8);
    for (char& c : inner)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto endsWith = [&](const char* tail) {
        std::size_t n = std::strlen(tail);
        return inner.size() > n && inner.compare(inner.size() - n, n, tail) == 0;
    };
    return endsWith(".res") || endsWith(".dat") || endsWith(".exe");
}

} // namespace files::detail

namespace files {

std::string CzechReason(int systemError) {
    switch (systemError) {
    case 0:
        return "neznámá chyba";
    case EACCES:
    case EPERM:
        return "chybí oprávnění k zápisu";
    case EROFS:
        return "složka je jen pro čtení";
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
        return "na disku není dost místa";
    case ENOENT:
    case ENOTDIR:
        return "soubor nebo složka chybí";
    case EISDIR:
    case EINVAL:
    case ELOOP:
        return "na místě souboru je složka, odkaz nebo zařízení";
    case EIO:
        return "chyba při čtení nebo zápisu na disk";
    case ENOLCK:
    case EAGAIN:
        return "soubor je právě používán jiným počítačem";
    default:
        return "chyba systému č. " + std::to_string(systemError);
    }
}

} // namespace files
