#pragma once
// The worksheet drawn with GDI on a device context: a printer's, or a bitmap's
// in the tests. The same layout as the PDF of the Linux build.
#include "windows/Win32.h"

#include <functional>
#include <string>
#include <vector>

#include "Worksheet.h"

namespace tisk {

// Where the pages go; each returns false when the device refused.
class GdiPages {
  public:
    virtual ~GdiPages() = default;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
};

struct GdiDevice {
    HDC dc = nullptr;
    double dotsPerInchX = 72;
    double dotsPerInchY = 72;
    // Where the device's drawable area starts on the sheet, in its dots (a
    // printer cannot print to the very edge; its origin is that area's corner).
    double offsetX = 0;
    double offsetY = 0;
};

// The device's resolution and printable area, read from the device itself.
GdiDevice PrinterDevice(HDC dc);

// The lines of `text` set `width` wide, by `measure` (the width of a piece of
// text): words kept whole and filled greedily, a word wider than the line
// broken between letters (never inside a surrogate pair), a line break in the
// text kept. Blanks before a break made here go; other blanks stay.
std::vector<std::wstring> WrapText(const std::wstring& text, double width,
                                   const std::function<double(const std::wstring&)>& measure);

// Draws every page; throws Exception when the device refuses a page.
void RenderGdi(const Worksheet& sheet, const GdiDevice& device, GdiPages& pages);

} // namespace tisk
