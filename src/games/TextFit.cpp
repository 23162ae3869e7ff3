#include "TextFit.h"

#include "Cp1250.h"

#include <algorithm>

int TextWidthIn(const TFont& font, const std::string& text) {
    // Labels have no canvas of their own; a scratch surface measures with their font.
    static TBitmap scratch(1, 1);
    scratch.Canvas().Font.Assign(font);
    return scratch.Canvas().TextWidth(text);
}

namespace {

std::string TrimRight(std::u32string chars, std::size_t n) {
    chars.resize(n);
    while (!chars.empty() && (chars.back() == U' ' || chars.back() == U'\u00A0'))
        chars.pop_back();
    return utf8::Encode(chars);
}

} // namespace

TFitResult FitText(const TFont& font, const std::string& text, int width, int floorHeight,
                   int fullHeight) {
    TFont measure;
    measure.Assign(font);
    floorHeight = std::min(floorHeight, fullHeight);
    for (int height = fullHeight; height >= floorHeight; --height) {
        measure.SetHeight(-height);
        if (TextWidthIn(measure, text) <= width) return {text, height, false};
    }
    // Still too wide at the floor (whose height `measure` now has): the longest
    // start that fits with the mark, found by halving (a longer start is never
    // narrower).
    const std::u32string chars = utf8::Decode(text);
    std::size_t fits = 0, tooLong = chars.size();
    while (tooLong - fits > 1) {
        const std::size_t mid = (fits + tooLong) / 2;
        if (TextWidthIn(measure, TrimRight(chars, mid) + kCutMark) <= width)
            fits = mid;
        else
            tooLong = mid;
    }
    return {TrimRight(chars, fits) + kCutMark, floorHeight, true};
}

TFitResult FitCaption(TLabel* label, const std::string& text, int floorHeight, int fullHeight) {
    TFitResult fit = FitText(label->Font(), text, label->Width(), floorHeight, fullHeight);
    label->Font().SetHeight(-fit.Height);
    label->SetCaption(fit.Caption);
    return fit;
}
