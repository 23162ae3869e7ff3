#pragma once
// The user's short date and short time formats, from the locale (LC_TIME);
// the Czech forms "15.12.2026" and "9:05" are the default.
#include <ctime>
#include <string>

namespace localefmt {
std::string ShortDate(const std::tm& t);
std::string ShortTime(const std::tm& t);
}
