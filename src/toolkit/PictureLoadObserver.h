#pragma once
// A watch on the picture files the program asks for: lets a test check an
// installation against what the screens really load.
#include <functional>
#include <string>

namespace pictures {
// `observer` is told the path of every picture file the program asks for, as the
// program wrote it, before the file is opened (also when opening then fails). An
// empty function tells nobody.
void SetLoadObserver(std::function<void(const std::string& path)> observer);
} // namespace pictures
