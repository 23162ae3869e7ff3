#pragma once
// Where the virtual desktop lands in the window, and the way back for the mouse.
// No SDL here, so the end-to-end harness can aim its clicks with the same rule.
//
// The desktop is scaled by the largest whole factor that fits and centred, the
// rest being black bars; only when even factor 1 does not fit (a screen or a
// window smaller than the desktop) is it reduced smoothly, keeping its shape.
#include "Types.h"

struct DesktopLayout {
    int desktopWidth = 0, desktopHeight = 0;
    TRect target;   // where the desktop is drawn, in output pixels
    int factor = 0; // whole scale factor; 0 when reduced smoothly
    bool Smooth() const { return factor == 0; }
};

DesktopLayout LayoutDesktop(int desktopWidth, int desktopHeight, int outputWidth, int outputHeight);

// The desktop pixel shown at an output pixel. Points on the bars go to the
// nearest edge pixel, as a real screen's edge stops the pointer.
TPoint OutputToDesktop(const DesktopLayout& layout, int x, int y);

// The output pixel in the middle of the area that shows a desktop pixel.
TPoint DesktopToOutput(const DesktopLayout& layout, int x, int y);
