// The hint bubble: its width follows its text, it is placed beside the icon,
// and where its pictures are transparent the screen beneath shows through.
#include "ShellTestSupport.h"
#include "UHint.h"
#include "UMisc.h"

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// The fixture's pieces (see ShellTestSupport.cpp): the left end is red with a
// green band x < 3 (its bottom-left colour, so transparent); the middle is
// white with a cyan band y < 5 (its pixel (1, 1)); the right end is yellow with
// magenta at x == 1 and x >= 14 (its pixel (1, 1)).
constexpr TColor kBeneath = RGB(0, 0, 255);
constexpr TColor kLeftEnd = RGB(255, 0, 0);
constexpr TColor kMiddle = RGB(255, 255, 255);
constexpr TColor kRightEnd = RGB(255, 255, 0);

class HintWindow : public ::testing::Test {
  protected:
    HintWindow() {
        CdPath = installation.media.string() + "/";
        game = Application->CreateOwnedForm<TForm>();
        game->SetBounds(0, 0, 640, 480);
        game->SetColor(kBeneath);
        game->Show();
        Application->CreateForm(wndHint);
        robot.Pump();
    }
    ~HintWindow() override { wndHint = nullptr; }

    TColor At(int hintX, int hintY) {
        return robot.PixelAt(wndHint->Left() + hintX, wndHint->Top() + hintY);
    }

    // Made before the toolkit starts: building it runs the toolkit itself.
    const Installation& installation = SharedInstallation();
    HeadlessSession session;
    Robot& robot = session.robot();
    TForm* game;
};

TEST_F(HintWindow, IsCreatedHiddenWithItsThreePieces) {
    EXPECT_FALSE(wndHint->Visible());
    EXPECT_NE(wndHint->FormStyle(), TFormStyle::fsStayOnTop);
    EXPECT_FALSE(wndHint->EraseBackground());
    EXPECT_EQ(wndHint->Height(), 34);
    EXPECT_EQ(wndHint->LPozadi->Picture().Width(), 10);
    EXPECT_EQ(wndHint->Pozadi->Picture().Width(), 4);
    EXPECT_EQ(wndHint->RPozadi->Picture().Width(), 17);
    EXPECT_EQ(wndHint->Text->Font().Height(), -15);
    EXPECT_EQ(wndHint->Text->Left(), 10);
    EXPECT_EQ(wndHint->Text->Top(), 11);
}

TEST_F(HintWindow, WidthIsTheTextWidthPlusThirtyAndTheBubbleEndsSevenPixelsRightOfTheIcon) {
    const std::string text = "Hlavní město Francie"; // twenty characters
    const int iconLeft = 500, iconTop = 200;
    wndHint->ShowBeside(text, iconLeft, iconTop);
    robot.Pump();
    ASSERT_TRUE(wndHint->Visible());
    EXPECT_EQ(wndHint->Text->Caption(), text);
    const int textWidth = wndHint->Text->Width();
    TBitmap scratch(1, 1);
    scratch.Canvas().Font.Assign(wndHint->Text->Font());
    EXPECT_EQ(textWidth, scratch.Canvas().TextWidth(text))
        << "the label sizes itself to its caption";

    const int w = textWidth + 30;
    EXPECT_EQ(wndHint->Width(), w);
    EXPECT_EQ(wndHint->Left(), iconLeft - w + 7);
    EXPECT_EQ(wndHint->Left() + wndHint->Width(), iconLeft + 7);
    EXPECT_EQ(wndHint->Top(), iconTop + 23);
    EXPECT_EQ(wndHint->Height(), 34);

    // The right end stays at the right edge, the middle stretches between the ends.
    EXPECT_EQ(wndHint->LPozadi->Left(), 0);
    EXPECT_EQ(wndHint->LPozadi->Width(), 10);
    EXPECT_EQ(wndHint->RPozadi->Left(), w - 17);
    EXPECT_EQ(wndHint->RPozadi->Width(), 17);
    EXPECT_EQ(wndHint->Pozadi->Left(), 10);
    EXPECT_EQ(wndHint->Pozadi->Width(), w - 27);
}

TEST_F(HintWindow, TransparentPartsOfItsPicturesShowTheScreenBeneath) {
    wndHint->ShowBeside("Praha", 400, 100);
    robot.Pump();
    const int w = wndHint->Width();
    // Left end: transparent band, then its own colour.
    EXPECT_EQ(At(1, 20), kBeneath);
    EXPECT_EQ(At(6, 20), kLeftEnd);
    // Middle: transparent top band over its whole stretched width, white below
    // (away from the text).
    EXPECT_EQ(At(11, 2), kBeneath);
    EXPECT_EQ(At(w - 18, 2), kBeneath);
    EXPECT_EQ(At(11, 32), kMiddle);
    EXPECT_EQ(At(w - 18, 32), kMiddle);
    // Right end: its pixel (1, 1) colour is transparent wherever it occurs.
    EXPECT_EQ(At(w - 17 + 5, 20), kRightEnd);
    EXPECT_EQ(At(w - 17 + 1, 20), kBeneath);
    EXPECT_EQ(At(w - 1, 20), kBeneath);
    EXPECT_EQ(At(w - 17 + 15, 5), kBeneath);

    // The caption is drawn over the bubble.
    int black = 0;
    TControl* t = wndHint->Text;
    for (int y = t->Top(); y < t->Top() + t->Height(); ++y)
        for (int x = t->Left(); x < t->Left() + t->Width(); ++x)
            black += At(x, y) == clBlack;
    EXPECT_GT(black, 0);
}

TEST_F(HintWindow, UnderTheHintTheGameScreenStaysWhatItWas) {
    // A picture on the game screen with a pattern: the bubble must show the
    // pattern, not a copy of the window colour.
    auto* pic = game->Make<TImage>("Mapa");
    pic->SetBounds(0, 0, 640, 480);
    TBitmap pattern(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            pattern.Canvas().SetPixel(x, y, (x + y) % 2 ? RGB(0, 0, 255) : RGB(0, 255, 0));
    pic->Picture().Assign(pattern);
    wndHint->ShowBeside("Praha", 400, 100);
    robot.Pump();
    for (auto [x, y] : {std::pair{1, 20}, {2, 21}, {11, 2}, {12, 2}}) {
        const int sx = wndHint->Left() + x, sy = wndHint->Top() + y;
        EXPECT_EQ(robot.PixelAt(sx, sy), pattern.Pixel(sx, sy)) << x << "," << y;
    }
}

TEST_F(HintWindow, KeepsCaptionWidthAndPlaceWhileHiddenAndFollowsANewText) {
    wndHint->ShowBeside("Dlouhý text nápovědy", 500, 300);
    const int wide = wndHint->Width();
    const int left = wndHint->Left();
    wndHint->Hide();
    robot.Pump();
    EXPECT_EQ(wndHint->Width(), wide);
    EXPECT_EQ(wndHint->Left(), left);
    EXPECT_EQ(wndHint->Text->Caption(), "Dlouhý text nápovědy");

    wndHint->ShowBeside("Ne", 500, 300);
    EXPECT_LT(wndHint->Width(), wide);
    EXPECT_EQ(wndHint->Left() + wndHint->Width(), 507);
    EXPECT_EQ(wndHint->RPozadi->Left(), wndHint->Width() - 17);
}

} // namespace
