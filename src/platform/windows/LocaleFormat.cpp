#include "LocaleFormat.h"

#include "Win32.h"

#include <cstdio>

// The user's short date and time come from the system's locale settings; a
// locale the system does not know keeps the Czech forms.
namespace {

std::string CzechDate(const std::tm& t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d.%d.%d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
    return buffer;
}

std::string CzechTime(const std::tm& t) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", t.tm_hour, t.tm_min);
    return buffer;
}

SYSTEMTIME AsSystemTime(const std::tm& t) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(t.tm_year + 1900);
    st.wMonth = static_cast<WORD>(t.tm_mon + 1);
    st.wDay = static_cast<WORD>(t.tm_mday);
    st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
    st.wHour = static_cast<WORD>(t.tm_hour);
    st.wMinute = static_cast<WORD>(t.tm_min);
    st.wSecond = static_cast<WORD>(t.tm_sec);
    return st;
}

// "" is the user's own locale; a name such as "cs-CZ" or "en-US" another one.
// Nothing when the system does not know that name.
bool Known(const std::wstring& name) {
    return name.empty() || ::IsValidLocaleName(name.c_str());
}

const wchar_t* LocaleName(const std::wstring& name) {
    return name.empty() ? LOCALE_NAME_USER_DEFAULT : name.c_str();
}

std::string Date(const std::tm& t, const std::string& locale) {
    const std::wstring name = win32::Wide(locale);
    if (!Known(name)) return CzechDate(t);
    const SYSTEMTIME st = AsSystemTime(t);
    wchar_t buffer[128];
    const int n =
        ::GetDateFormatEx(LocaleName(name), DATE_SHORTDATE, &st, nullptr, buffer, 128, nullptr);
    return n > 0 ? win32::Utf8(std::wstring(buffer, static_cast<std::size_t>(n - 1)))
                 : CzechDate(t);
}

std::string Time(const std::tm& t, const std::string& locale) {
    const std::wstring name = win32::Wide(locale);
    if (!Known(name)) return CzechTime(t);
    const SYSTEMTIME st = AsSystemTime(t);
    wchar_t buffer[128];
    const int n = ::GetTimeFormatEx(LocaleName(name), TIME_NOSECONDS, &st, nullptr, buffer, 128);
    return n > 0 ? win32::Utf8(std::wstring(buffer, static_cast<std::size_t>(n - 1)))
                 : CzechTime(t);
}

} // namespace

namespace localefmt {

std::tm LocalTime(std::time_t t) {
    std::tm local{};
    ::localtime_s(&local, &t);
    return local;
}

std::string ShortDate(const std::tm& t) {
    return Date(t, {});
}

std::string ShortTime(const std::tm& t) {
    return Time(t, {});
}

std::string ShortDateFor(const std::tm& t, const std::string& localeName) {
    return Date(t, localeName);
}

std::string ShortTimeFor(const std::tm& t, const std::string& localeName) {
    return Time(t, localeName);
}

} // namespace localefmt
