// Fitting captions to a width: shrinking one pixel at a time to a floor, then
// cutting with a mark.
#include "TextFit.h"

#include "Cp1250.h"
#include "Forms.h"

#include <gtest/gtest.h>

namespace {

TFont FontOfHeight(int height) {
    TFont f;
    f.SetName("MS Sans Serif");
    f.SetHeight(-height);
    return f;
}

int WidthAt(int height, const std::string& text) {
    return TextWidthIn(FontOfHeight(height), text);
}

const std::string kText = "Vltava je nejdelší řeka, která celá teče v České republice.";

TEST(TextFit, ATextAsWideAsTheRoomKeepsTheFullHeight) {
    const int width = WidthAt(16, kText);
    const TFitResult fit = FitText(FontOfHeight(11), kText, width);
    EXPECT_EQ(fit.Height, 16);
    EXPECT_EQ(fit.Caption, kText);
    EXPECT_FALSE(fit.Cut);
}

TEST(TextFit, OnePixelTooWideShrinksToTheFirstHeightThatFits) {
    const int width = WidthAt(16, kText) - 1;
    const TFitResult fit = FitText(FontOfHeight(16), kText, width);
    ASSERT_LT(fit.Height, 16);
    EXPECT_GE(fit.Height, kFitFloorHeight);
    EXPECT_LE(WidthAt(fit.Height, kText), width);
    EXPECT_GT(WidthAt(fit.Height + 1, kText), width); // one pixel at a time
    EXPECT_EQ(fit.Caption, kText);
    EXPECT_FALSE(fit.Cut);
}

TEST(TextFit, ATextThatFitsAtNoHeightIsCutAtTheEdgeWithTheMark) {
    const std::string text = kText + " " + kText + " " + kText;
    const int width = 517;
    ASSERT_GT(WidthAt(kFitFloorHeight, text), width);
    const TFitResult fit = FitText(FontOfHeight(16), text, width);
    EXPECT_TRUE(fit.Cut);
    EXPECT_EQ(fit.Height, kFitFloorHeight);
    ASSERT_TRUE(fit.Caption.ends_with(kCutMark));
    const std::string start =
        fit.Caption.substr(0, fit.Caption.size() - std::string(kCutMark).size());
    EXPECT_TRUE(text.starts_with(start));
    EXPECT_NE(start.back(), ' ');
    EXPECT_LE(WidthAt(kFitFloorHeight, fit.Caption), width);
    // As much as fits: one character more would not.
    const std::string more = utf8::Left(text, utf8::Length(start) + 1);
    EXPECT_GT(WidthAt(kFitFloorHeight, more + kCutMark), width);
    // The floor is readable on the doubled screen, and shrinking does stop there.
    EXPECT_GE(kFitFloorHeight, 9);
}

TEST(TextFit, AnotherFloorAndFullHeightAreHonoured) {
    const std::string text = kText + " " + kText;
    const TFitResult fit = FitText(FontOfHeight(16), text, 200, 12, 14);
    EXPECT_TRUE(fit.Cut);
    EXPECT_EQ(fit.Height, 12);
    const TFitResult roomy = FitText(FontOfHeight(16), "Praha", 500, 12, 14);
    EXPECT_EQ(roomy.Height, 14);
}

TEST(TextFit, ALabelGetsTheHeightAndCaptionAndKeepsTheRestOfItsFont) {
    TForm form(nullptr);
    TLabel* label = form.Make<TLabel>("lbOt1");
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 300, 20);
    label->Font().SetColor(clWhite);
    label->Font().SetHeight(-9); // from an earlier, longer text
    const TFitResult fit = FitCaption(label, "Krátké tvrzení.");
    EXPECT_EQ(fit.Height, 16);
    EXPECT_EQ(label->Font().Height(), -16);
    EXPECT_EQ(label->Font().Color(), clWhite);
    EXPECT_EQ(label->Caption(), "Krátké tvrzení.");
    EXPECT_EQ(label->Width(), 300);

    FitCaption(label, kText + kText + kText);
    EXPECT_EQ(label->Font().Height(), -kFitFloorHeight);
    EXPECT_TRUE(label->Caption().ends_with(kCutMark));
}

} // namespace
