#include "TextFit.h"

int TextWidthIn(const TFont& font, const std::string& text) {
    // Labels have no canvas of their own; a scratch surface measures with their font.
    static TBitmap scratch(1, 1);
    scratch.Canvas().Font.Assign(font);
    return scratch.Canvas().TextWidth(text);
}
