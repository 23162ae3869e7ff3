#pragma once
// The user's short date and short time formats, from the locale (LC_TIME);
// the Czech forms "15.12.2026" and "9:05" are the default.
#include <ctime>
#include <string>

namespace localefmt {
// The local calendar time of `t` (safe from any thread).
std::tm LocalTime(std::time_t t);
std::string ShortDate(const std::tm& t);
std::string ShortTime(const std::tm& t);
} // namespace localefmt

namespace localefmt {
// The same for a named locale ("" = the one the environment chooses); the
// Czech forms where that locale is C/POSIX, not installed or not UTF-8.
std::string ShortDateFor(const std::tm& t, const std::string& localeName);
std::string ShortTimeFor(const std::tm& t, const std::string& localeName);
// A strftime time format with the seconds taken out ("%H:%M:%S" -> "%H:%M").
std::string WithoutSeconds(std::string timeFormat);
} // namespace localefmt
