#pragma once
// Measuring captions in a label's font.
#include "Controls.h"

#include <string>

// Width in pixels of `text` drawn in `font`.
int TextWidthIn(const TFont& font, const std::string& text);
