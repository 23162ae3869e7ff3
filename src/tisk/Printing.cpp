#include "Printing.h"

#include <cstdio>

namespace tisk {

std::string FileStem(const std::string& topicTitle, const std::string& kindTitle,
                     const std::tm& now) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d.%02d", now.tm_year + 1900,
                  now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min);
    std::string stem = "Pracovní list – " + topicTitle + " – " + kindTitle + " – " + stamp;
    // Also the characters Windows keeps out of file names.
    for (char& c : stem)
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|' || static_cast<unsigned char>(c) < ' ')
            c = '-';
    return stem;
}

std::string Quoted(const std::filesystem::path& file) {
    const auto text = file.u8string();
    return "„" + std::string(text.begin(), text.end()) + "“";
}

} // namespace tisk
