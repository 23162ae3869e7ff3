#pragma once
// Fitting a caption to the width it is shown in: the font is made smaller one
// pixel at a time from the full height down to a floor; a text still too wide
// at the floor is cut at the edge and ends in "…". Every screen that shrinks
// texts to a width (statements, picture captions, photo answers) uses this one
// rule.
#include "Controls.h"

#include <string>

// Width in pixels of `text` drawn in `font`.
int TextWidthIn(const TFont& font, const std::string& text);

// Character heights in pixels: a caption starts at the full height and is never
// made smaller than the floor, the smallest that still reads well for a pupil on
// an enlarged screen.
inline constexpr int kFitFullHeight = 16;
inline constexpr int kFitFloorHeight = 10;

// The mark that ends a cut caption.
inline constexpr const char* kCutMark = "…";

struct TFitResult {
    std::string Caption; // the text, or its cut start followed by the mark
    int Height = 0;      // the character height used (the font's Height is its negative)
    bool Cut = false;    // the text did not fit even at the floor
};

// What `text` becomes in `width` pixels with `font` (whose height is ignored):
// the largest height from `fullHeight` down to `floorHeight` at which it fits,
// else the floor height and the longest start of the text that fits with the
// mark after it (blanks before the mark dropped).
TFitResult FitText(const TFont& font, const std::string& text, int width,
                   int floorHeight = kFitFloorHeight, int fullHeight = kFitFullHeight);

// Fits `text` into the label's width and gives the label the height and the
// caption found (the rest of its font is kept).
TFitResult FitCaption(TLabel* label, const std::string& text, int floorHeight = kFitFloorHeight,
                      int fullHeight = kFitFullHeight);
