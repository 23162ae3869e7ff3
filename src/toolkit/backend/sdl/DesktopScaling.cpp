#include "DesktopScaling.h"

#include <algorithm>
#include <cstdint>

DesktopLayout LayoutDesktop(int desktopWidth, int desktopHeight, int outputWidth,
                            int outputHeight) {
    DesktopLayout l;
    l.desktopWidth = std::max(desktopWidth, 0);
    l.desktopHeight = std::max(desktopHeight, 0);
    outputWidth = std::max(outputWidth, 0);
    outputHeight = std::max(outputHeight, 0);
    if (l.desktopWidth == 0 || l.desktopHeight == 0) return l;

    int w, h;
    const int factor = std::min(outputWidth / l.desktopWidth, outputHeight / l.desktopHeight);
    if (factor >= 2) {
        l.factor = factor;
        w = l.desktopWidth * factor;
        h = l.desktopHeight * factor;
    } else {
        // Compare the aspect ratios in integers so that exact fits stay exact.
        const std::int64_t byWidth = std::int64_t(outputWidth) * l.desktopHeight;
        const std::int64_t byHeight = std::int64_t(outputHeight) * l.desktopWidth;
        if (byWidth <= byHeight) {
            w = outputWidth;
            h = static_cast<int>(byWidth / l.desktopWidth);
        } else {
            h = outputHeight;
            w = static_cast<int>(byHeight / l.desktopHeight);
        }
        // Nothing to stretch when the largest fit is the desktop's own size
        // (an exact fit, or bars on one side only): keep it pixel exact.
        if (w == l.desktopWidth && h == l.desktopHeight) l.factor = 1;
    }
    const int x = (outputWidth - w) / 2, y = (outputHeight - h) / 2;
    l.target = Bounds(x, y, w, h);
    return l;
}

namespace {
// Through the middle of the output pixel, so that a scaled picture's last
// pixel reaches the desktop's last one.
int ToDesktop(int v, int start, int size, int desktopSize) {
    if (size <= 0) return 0;
    const std::int64_t d = (2 * (std::int64_t(v) - start) + 1) * desktopSize;
    const std::int64_t s = 2 * std::int64_t(size);
    // Floor division, so points left of the picture do not round towards it.
    std::int64_t p = d >= 0 ? d / s : -((-d + s - 1) / s);
    return static_cast<int>(std::clamp<std::int64_t>(p, 0, desktopSize - 1));
}
int ToOutput(int v, int start, int size, int desktopSize) {
    if (desktopSize <= 0) return start;
    return start +
           static_cast<int>((2 * std::int64_t(v) + 1) * size / (2 * std::int64_t(desktopSize)));
}
} // namespace

TPoint OutputToDesktop(const DesktopLayout& l, int x, int y) {
    return {ToDesktop(x, l.target.Left, l.target.Width(), l.desktopWidth),
            ToDesktop(y, l.target.Top, l.target.Height(), l.desktopHeight)};
}

TPoint DesktopToOutput(const DesktopLayout& l, int x, int y) {
    return {ToOutput(x, l.target.Left, l.target.Width(), l.desktopWidth),
            ToOutput(y, l.target.Top, l.target.Height(), l.desktopHeight)};
}

int SmallWindowFactor(int monitorWidth, int monitorHeight) {
    return monitorWidth >= 1600 && monitorHeight >= 1000 ? 2 : 1;
}
