// The robot: finding forms and controls, acting during waits, and screenshots.
#include "ToolkitTestSupport.h"

using namespace toolkit_test;

namespace {

class RobotTest : public ToolkitTest {};

constexpr TColor kScreen = 9197857; // red 33, green 89, blue 140
constexpr TColor kRed = RGB(200, 0, 0);
constexpr TColor kYellow = RGB(250, 220, 0);
constexpr TColor kKey = RGB(255, 0, 255);

// Where a comparison failed, both pictures are kept for a look.
std::string OutputDir() {
    const std::string dir = std::string(TARVENA_BINARY_DIR) + "/test-output/toolkit";
    std::filesystem::create_directories(dir);
    return dir;
}

TEST_F(RobotTest, ScreenshotOfASmallFormMatchesTheExpectedPicture) {
    Application->GetBackend().SetMode({64, 48, 32});
    TForm* f = Application->CreateOwnedForm<TForm>();
    f->SetClientSize(40, 30);
    f->Position = TPosition::poScreenCenter; // at (12, 9)
    f->SetColor(kScreen);
    auto* panel = f->Make<TPanel>("Panel");
    panel->SetBounds(2, 2, 12, 8);
    panel->SetColor(kRed);
    auto* image = f->Make<TImage>("Sprite");
    image->SetBounds(20, 10, 6, 6);
    image->SetCenter(true);
    TBitmap sprite(4, 4); // a yellow ring around a key-coloured hole; the key is bottom-left
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            sprite.Canvas().SetPixel(x, y,
                                     (x == 0 && y == 3) || (x == 1 && y == 1) ? kKey : kYellow);
    image->Picture().Assign(sprite);
    image->SetTransparent(true);
    auto* hidden = f->Make<TImage>("Hidden");
    hidden->SetBounds(0, 0, 40, 30);
    hidden->Picture().Assign(Solid(40, 30, clWhite));
    hidden->Hide();
    f->Show();

    TBitmap expected = Solid(64, 48, clBlack);
    TCanvas& c = expected.Canvas();
    c.Brush.Color = kScreen;
    c.FillRect(Bounds(12, 9, 40, 30));
    c.Brush.Color = kRed;
    c.FillRect(Bounds(14, 11, 12, 8));
    c.Brush.Color = kYellow;
    c.FillRect(Bounds(33, 20, 4, 4));
    c.SetPixel(34, 21, kScreen);
    c.SetPixel(33, 23, kScreen);

    const TBitmap actual = R().Screenshot();
    ASSERT_EQ(actual.Width(), 64);
    ASSERT_EQ(actual.Height(), 48);
    int differences = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            differences += actual.Pixel(x, y) != expected.Pixel(x, y);
    if (differences != 0) {
        pictures::SavePng(actual, OutputDir() + "/small-form.actual.png");
        pictures::SavePng(expected, OutputDir() + "/small-form.expected.png");
    }
    EXPECT_EQ(differences, 0) << "pictures written to " << OutputDir();
    EXPECT_EQ(Backend().LastFrame().Pixel(34, 22), kYellow) << "what was presented";
}

TEST_F(RobotTest, SavedScreenshotIsAPngOfTheDesktop) {
    NewForm("F", 10, 10, 20, 20, kRed);
    TempFolder dir;
    R().SaveScreenshot(dir / "shot.png");
    const TBitmap loaded = pictures::LoadPng(dir / "shot.png");
    EXPECT_EQ(loaded.Width(), 320);
    EXPECT_EQ(loaded.Height(), 240);
    EXPECT_EQ(loaded.Pixel(15, 15), kRed);
    EXPECT_EQ(loaded.Pixel(5, 5), clBlack);
}

TEST_F(RobotTest, FindsFormsAndControlsByName) {
    TForm* f = NewForm("wndTest", 0, 0, 100, 100);
    auto* panel = f->Make<TPanel>("Panel");
    auto* deep = panel->Make<TLabel>("lbOdp1");
    EXPECT_EQ(R().FindForm("wndTest"), f);
    EXPECT_EQ(R().FindForm("wndNone"), nullptr);
    EXPECT_EQ(R().FindControl("wndTest", "lbOdp1"), deep) << "also inside panels";
    EXPECT_EQ(R().FindControl("wndTest", "Panel"), panel);
    EXPECT_EQ(R().FindControl("wndTest", "nothing"), nullptr);
}

TEST_F(RobotTest, ClickOnAControlHitsItsMiddle) {
    TForm* f = NewForm("F", 30, 40, 100, 100);
    auto* image = f->Make<TImage>("I");
    image->SetBounds(10, 20, 30, 10);
    TPoint at{-1, -1};
    image->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { at = {x, y}; };
    R().Click(image);
    EXPECT_EQ(at, (TPoint{15, 5}));
    EXPECT_EQ(Screen->CursorPos(), (TPoint{55, 65}));
}

TEST_F(RobotTest, ActionsQueuedForLaterHappenDuringAWait) {
    TForm* f = NewForm("F", 0, 0, 100, 100);
    std::vector<std::uint32_t> clicks;
    f->OnClick = [&](TObject*) { clicks.push_back(Application->Ticks()); };
    R().LaterClick(300, 10, 10);
    R().LaterClick(700, 10, 10);
    // A program's wait: handle messages until the end time.
    const std::uint32_t end = Application->Ticks() + 500;
    while (static_cast<std::int32_t>(Application->Ticks() - end) < 0)
        Application->HandleMessage(end);
    EXPECT_EQ(clicks, (std::vector<std::uint32_t>{300}));
    EXPECT_EQ(Application->Ticks(), 500u);
    R().Advance(1000);
    EXPECT_EQ(clicks, (std::vector<std::uint32_t>{300, 700}));
    EXPECT_EQ(Application->Ticks(), 1500u);
}

} // namespace
