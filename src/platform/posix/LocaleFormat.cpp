#include "LocaleFormat.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace {

constexpr const char* kCzechDate = "%-d.%-m.%Y"; // 5.1.2026
constexpr const char* kCzechTime = "%-H:%M";     // 9:05

struct Formats {
    std::string date = kCzechDate;
    std::string time = kCzechTime;
    locale_t locale = nullptr;
};

} // namespace

namespace {

// The name of the user's LC_TIME locale, by the usual order of the variables.
std::string EnvironmentLocaleName() {
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value) return value;
    }
    return {};
}

bool IsPlainC(const std::string& name) {
    return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

// The C/POSIX locale (nothing chosen), a locale that is not installed and one
// that does not speak UTF-8 keep the Czech forms.
Formats LoadFormats(const std::string& requested) {
    Formats f;
    std::string name = requested.empty() ? EnvironmentLocaleName() : requested;
    if (IsPlainC(name)) return f;
    locale_t loc = ::newlocale(LC_TIME_MASK | LC_CTYPE_MASK, name.c_str(), nullptr);
    if (!loc) return f;
    const char* codeset = ::nl_langinfo_l(CODESET, loc);
    const char* date = ::nl_langinfo_l(D_FMT, loc);
    const char* time = ::nl_langinfo_l(T_FMT, loc);
    bool utf8 = codeset && std::strcmp(codeset, "UTF-8") == 0;
    if (!utf8 || !date || !*date || !time || !*time) {
        ::freelocale(loc);
        return f;
    }
    f.date = date;
    f.time = localefmt::WithoutSeconds(time);
    f.locale = loc; // kept for the life of the process
    return f;
}

const Formats& TheFormats() {
    static const Formats formats = LoadFormats({});
    return formats;
}

std::string Format(const char* fmt, const std::tm& t, locale_t loc) {
    char buffer[128];
    std::size_t n = loc ? ::strftime_l(buffer, sizeof buffer, fmt, &t, loc)
                        : std::strftime(buffer, sizeof buffer, fmt, &t);
    return std::string(buffer, n);
}

} // namespace

namespace localefmt {

std::tm LocalTime(std::time_t t) {
    std::tm local{};
    ::localtime_r(&t, &local);
    return local;
}

std::string ShortDate(const std::tm& t) {
    const Formats& f = TheFormats();
    return Format(f.date.c_str(), t, f.locale);
}

std::string ShortTime(const std::tm& t) {
    const Formats& f = TheFormats();
    return Format(f.time.c_str(), t, f.locale);
}

std::string ShortDateFor(const std::tm& t, const std::string& localeName) {
    const Formats f = LoadFormats(localeName);
    std::string text = Format(f.date.c_str(), t, f.locale);
    if (f.locale) ::freelocale(f.locale);
    return text;
}

std::string ShortTimeFor(const std::tm& t, const std::string& localeName) {
    const Formats f = LoadFormats(localeName);
    std::string text = Format(f.time.c_str(), t, f.locale);
    if (f.locale) ::freelocale(f.locale);
    return text;
}

} // namespace localefmt
