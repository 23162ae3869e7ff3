#include "backend/sdl/DesktopScaling.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    int desktopW, desktopH, outW, outH;
    int factor; // 0: smooth
    TRect target;
};

class DesktopLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DesktopLayoutTest, PlacesTheDesktopCentredAtTheLargestWholeFactorThatFits) {
    const LayoutCase c = GetParam();
    const DesktopLayout l = LayoutDesktop(c.desktopW, c.desktopH, c.outW, c.outH);
    EXPECT_EQ(l.factor, c.factor);
    EXPECT_EQ(l.target, c.target);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DesktopLayoutTest,
    ::testing::Values(LayoutCase{640, 480, 640, 480, 1, Bounds(0, 0, 640, 480)},
                      LayoutCase{640, 480, 1024, 768, 1, Bounds(192, 144, 640, 480)},
                      LayoutCase{640, 480, 1366, 768, 1, Bounds(363, 144, 640, 480)},
                      LayoutCase{640, 480, 1280, 960, 2, Bounds(0, 0, 1280, 960)},
                      LayoutCase{640, 480, 1920, 1080, 2, Bounds(320, 60, 1280, 960)},
                      LayoutCase{640, 480, 2560, 1440, 3, Bounds(320, 0, 1920, 1440)},
                      LayoutCase{640, 480, 3840, 2160, 4, Bounds(640, 120, 2560, 1920)},
                      // Smaller than the desktop: reduced smoothly, keeping the 4:3 shape.
                      LayoutCase{640, 480, 512, 384, 0, Bounds(0, 0, 512, 384)},
                      LayoutCase{640, 480, 600, 300, 0, Bounds(100, 0, 400, 300)},
                      LayoutCase{640, 480, 500, 480, 0, Bounds(0, 52, 500, 375)},
                      // The start mode: the desktop is the monitor itself.
                      LayoutCase{1920, 1080, 1920, 1080, 1, Bounds(0, 0, 1920, 1080)},
                      // A minimised window has no room at all.
                      LayoutCase{640, 480, 0, 0, 0, Bounds(0, 0, 0, 0)}));

TEST(DesktopMappingTest, EveryDesktopPixelIsHitByTheMiddleOfItsScaledArea) {
    for (auto [w, h] : {std::pair{1024, 768}, {1280, 960}, {1920, 1080}, {3840, 2160}}) {
        const DesktopLayout l = LayoutDesktop(640, 480, w, h);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const TPoint out = DesktopToOutput(l, x, y);
                ASSERT_EQ(OutputToDesktop(l, out.X, out.Y), (TPoint{x, y}))
                    << "screen " << w << "x" << h << " pixel " << x << "," << y;
            }
    }
}

TEST(DesktopMappingTest, EveryOutputPixelOfAWholeFactorMapsToTheDesktopPixelItShows) {
    const DesktopLayout l = LayoutDesktop(640, 480, 1920, 1080); // ×2 at (320, 60)
    for (int oy = 60; oy < 60 + 960; ++oy)
        for (int ox = 320; ox < 320 + 1280; ++ox)
            ASSERT_EQ(OutputToDesktop(l, ox, oy), (TPoint{(ox - 320) / 2, (oy - 60) / 2}));
}

TEST(DesktopMappingTest, PointsOnTheBarsGoToTheNearestEdgeOfTheDesktop) {
    const DesktopLayout l = LayoutDesktop(640, 480, 1024, 768); // at (192, 144)
    EXPECT_EQ(OutputToDesktop(l, 0, 0), (TPoint{0, 0}));
    EXPECT_EQ(OutputToDesktop(l, 191, 143), (TPoint{0, 0}));
    EXPECT_EQ(OutputToDesktop(l, 1023, 767), (TPoint{639, 479}));
    EXPECT_EQ(OutputToDesktop(l, 832, 300), (TPoint{639, 156}));
    EXPECT_EQ(OutputToDesktop(l, 500, 10), (TPoint{308, 0}));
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
