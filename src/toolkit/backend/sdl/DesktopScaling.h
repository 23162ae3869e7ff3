#pragma once
// Where the virtual desktop lands in the window, and the way back for the mouse.
// No SDL here, so the end-to-end harness can aim its clicks with the same rule.
//
// The desktop is centred, the rest being black bars. A whole factor of 2 or
// more that fits is used as it is, so pixels stay sharp squares. Otherwise it
// is scaled smoothly to the largest size that fits, keeping its shape, rather
// than showing small in the middle of a screen only a little larger (or being
// cut on a smaller one); when that size is the desktop's own (an exact fit, or
// bars on one side only) it stays at factor 1, pixel exact.
#include "Types.h"

struct DesktopLayout {
    int desktopWidth = 0, desktopHeight = 0;
    TRect target;   // where the desktop is drawn, in output pixels
    int factor = 0; // whole scale factor; 0 when scaled smoothly
    bool Smooth() const { return factor == 0; }
};

DesktopLayout LayoutDesktop(int desktopWidth, int desktopHeight, int outputWidth, int outputHeight);

// The desktop pixel shown at an output pixel. Points on the bars go to the
// nearest edge pixel, as a real screen's edge stops the pointer.
TPoint OutputToDesktop(const DesktopLayout& layout, int x, int y);

// The output pixel in the middle of the area that shows a desktop pixel.
TPoint DesktopToOutput(const DesktopLayout& layout, int x, int y);

// The whole factor a small window is shown at on a monitor of this size: 2 on
// a monitor at least 1600×1000 (where a window of a few hundred pixels is hard
// to read at its own size), else 1.
int SmallWindowFactor(int monitorWidth, int monitorHeight);
