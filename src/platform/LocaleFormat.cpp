#include "LocaleFormat.h"

#include <cstring>
#include <utility>

// The short time has no seconds.
std::string localefmt::WithoutSeconds(std::string fmt) {
    for (auto [from, to] :
         {std::pair<const char*, const char*>{"%T", "%H:%M"}, {"%r", "%I:%M %p"}}) {
        for (std::size_t at; (at = fmt.find(from)) != std::string::npos;)
            fmt.replace(at, 2, to);
    }
    for (const char* seconds : {":%S", ".%S", ":%OS"}) {
        for (std::size_t at; (at = fmt.find(seconds)) != std::string::npos;)
            fmt.erase(at, std::strlen(seconds));
    }
    return fmt;
}
