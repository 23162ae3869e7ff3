#include "backend/sdl/DesktopScaling.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LayoutCase {
    int desktopW, desktopH, outW, outH;
    int factor; // 0: smooth
    TRect target;
};

class DesktopLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DesktopLayoutTest, PlacesTheDesktopCentredAtAWholeFactorOrTheLargestSmoothFit) {
    const LayoutCase c = GetParam();
    const DesktopLayout l = LayoutDesktop(c.desktopW, c.desktopH, c.outW, c.outH);
    EXPECT_EQ(l.factor, c.factor);
    EXPECT_EQ(l.Smooth(), c.factor == 0);
    EXPECT_EQ(l.target, c.target);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DesktopLayoutTest,
    ::testing::Values(LayoutCase{640, 480, 640, 480, 1, Bounds(0, 0, 640, 480)},
                      // Whole factors of 2 and more, with and without bars.
                      LayoutCase{640, 480, 1280, 960, 2, Bounds(0, 0, 1280, 960)},
                      LayoutCase{640, 480, 1920, 1080, 2, Bounds(320, 60, 1280, 960)},
                      LayoutCase{640, 480, 2560, 1440, 3, Bounds(320, 0, 1920, 1440)},
                      LayoutCase{640, 480, 3840, 2160, 4, Bounds(640, 120, 2560, 1920)},
                      // Factor 1 would leave bars: enlarged smoothly, keeping the 4:3 shape.
                      LayoutCase{640, 480, 1024, 768, 0, Bounds(0, 0, 1024, 768)},
                      LayoutCase{640, 480, 800, 600, 0, Bounds(0, 0, 800, 600)},
                      LayoutCase{640, 480, 1366, 768, 0, Bounds(171, 0, 1024, 768)},
                      LayoutCase{640, 480, 1279, 959, 0, Bounds(0, 0, 1278, 959)},
                      LayoutCase{800, 600, 1920, 1080, 0, Bounds(240, 0, 1440, 1080)},
                      // The largest fit is the desktop's own size: bars on one side only.
                      LayoutCase{640, 480, 1280, 480, 1, Bounds(320, 0, 640, 480)},
                      LayoutCase{640, 480, 640, 1000, 1, Bounds(0, 260, 640, 480)},
                      // Smaller than the desktop: reduced smoothly, keeping the 4:3 shape.
                      LayoutCase{640, 480, 512, 384, 0, Bounds(0, 0, 512, 384)},
                      LayoutCase{640, 480, 600, 300, 0, Bounds(100, 0, 400, 300)},
                      LayoutCase{640, 480, 500, 480, 0, Bounds(0, 52, 500, 375)},
                      // The start mode: the desktop is the monitor itself.
                      LayoutCase{1920, 1080, 1920, 1080, 1, Bounds(0, 0, 1920, 1080)},
                      LayoutCase{1024, 768, 1024, 768, 1, Bounds(0, 0, 1024, 768)},
                      // A minimised window has no room at all.
                      LayoutCase{640, 480, 0, 0, 0, Bounds(0, 0, 0, 0)}),
    [](const auto& info) {
        const LayoutCase& c = info.param;
        return std::to_string(c.desktopW) + "x" + std::to_string(c.desktopH) + "_on_" +
               std::to_string(c.outW) + "x" + std::to_string(c.outH);
    });

TEST(DesktopMappingTest, EveryDesktopPixelIsHitByTheMiddleOfItsScaledArea) {
    for (auto [w, h] :
         {std::pair{800, 600}, {1024, 768}, {1366, 768}, {1280, 960}, {1920, 1080}, {3840, 2160}}) {
        const DesktopLayout l = LayoutDesktop(640, 480, w, h);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const TPoint out = DesktopToOutput(l, x, y);
                ASSERT_TRUE(l.target.Contains(out.X, out.Y))
                    << "screen " << w << "x" << h << " pixel " << x << "," << y;
                ASSERT_EQ(OutputToDesktop(l, out.X, out.Y), (TPoint{x, y}))
                    << "screen " << w << "x" << h << " pixel " << x << "," << y;
            }
    }
}

TEST(DesktopMappingTest, ASmoothEnlargementMapsEveryOutputPixelInOrderOntoTheDesktop) {
    const DesktopLayout l = LayoutDesktop(640, 480, 1366, 768); // 1024×768 at (171, 0)
    // Along a row and a column the desktop coordinate never falls and never
    // skips a pixel, so a pointer moved across the screen passes every one.
    TPoint previous = OutputToDesktop(l, 171, 0);
    EXPECT_EQ(previous, (TPoint{0, 0}));
    for (int ox = 172; ox < 171 + 1024; ++ox) {
        const TPoint p = OutputToDesktop(l, ox, 0);
        ASSERT_TRUE(p.X == previous.X || p.X == previous.X + 1) << "output x " << ox;
        previous = p;
    }
    EXPECT_EQ(previous.X, 639);
    previous = OutputToDesktop(l, 171, 0);
    for (int oy = 1; oy < 768; ++oy) {
        const TPoint p = OutputToDesktop(l, 171, oy);
        ASSERT_TRUE(p.Y == previous.Y || p.Y == previous.Y + 1) << "output y " << oy;
        previous = p;
    }
    EXPECT_EQ(previous.Y, 479);
}

TEST(DesktopMappingTest, EveryOutputPixelOfAWholeFactorMapsToTheDesktopPixelItShows) {
    const DesktopLayout l = LayoutDesktop(640, 480, 1920, 1080); // ×2 at (320, 60)
    for (int oy = 60; oy < 60 + 960; ++oy)
        for (int ox = 320; ox < 320 + 1280; ++ox)
            ASSERT_EQ(OutputToDesktop(l, ox, oy), (TPoint{(ox - 320) / 2, (oy - 60) / 2}));
}

TEST(DesktopMappingTest, PointsOnTheBarsGoToTheNearestEdgeOfTheDesktop) {
    struct BarCase {
        int outW, outH; // the screen
        TPoint out, desktop;
    };
    // 1366×768: enlarged smoothly to 1024×768 at (171, 0), bars left and right.
    // 1920×1080: ×2 at (320, 60), bars all round.
    for (const BarCase c :
         {BarCase{1366, 768, {0, 0}, {0, 0}}, BarCase{1366, 768, {170, 767}, {0, 479}},
          BarCase{1366, 768, {1365, 0}, {639, 0}}, BarCase{1366, 768, {1195, 384}, {639, 240}},
          BarCase{1366, 768, {-40, 900}, {0, 479}}, BarCase{1920, 1080, {0, 0}, {0, 0}},
          BarCase{1920, 1080, {319, 59}, {0, 0}}, BarCase{1920, 1080, {1919, 1079}, {639, 479}},
          BarCase{1920, 1080, {1600, 300}, {639, 120}}, BarCase{1920, 1080, {500, 10}, {90, 0}}}) {
        const DesktopLayout l = LayoutDesktop(640, 480, c.outW, c.outH);
        EXPECT_EQ(OutputToDesktop(l, c.out.X, c.out.Y), c.desktop)
            << "screen " << c.outW << "x" << c.outH << " point " << c.out.X << "," << c.out.Y;
    }
}

TEST(DesktopMappingTest, ASmoothReductionMapsEdgesToEdgesAndStaysInside) {
    const DesktopLayout l = LayoutDesktop(640, 480, 600, 300); // 400×300 at (100, 0)
    EXPECT_EQ(OutputToDesktop(l, 100, 0), (TPoint{0, 0}));
    EXPECT_EQ(OutputToDesktop(l, 499, 299), (TPoint{639, 479}));
    EXPECT_EQ(OutputToDesktop(l, 101, 1), (TPoint{2, 2}));
    EXPECT_EQ(OutputToDesktop(l, 300, 150), (TPoint{320, 240}));
    for (int ox = 0; ox < 600; ++ox) {
        const TPoint p = OutputToDesktop(l, ox, 150);
        ASSERT_GE(p.X, 0);
        ASSERT_LT(p.X, 640);
    }
}

} // namespace
