#pragma once
// Basic types of the toolkit: colours, geometry, cursors, events.
#include <cstdint>
#include <functional>
#include <string>

class TObject {
  public:
    virtual ~TObject() = default;
};

// Colours are 0x00BBGGRR, as the screens give them (9197857 = red 33, green 89, blue 140).
using TColor = std::uint32_t;
constexpr TColor RGB(int r, int g, int b) {
    return static_cast<TColor>((r & 255) | ((g & 255) << 8) | ((b & 255) << 16));
}
constexpr int GetRValue(TColor c) {
    return c & 255;
}
constexpr int GetGValue(TColor c) {
    return (c >> 8) & 255;
}
constexpr int GetBValue(TColor c) {
    return (c >> 16) & 255;
}
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBtnFace = RGB(212, 208, 200);
constexpr TColor clInfoBk = RGB(255, 255, 225);
constexpr TColor clNone = 0x1FFFFFFF;
// Pixels in bitmaps are 0xFFRRGGBB (ARGB, alpha ignored).
constexpr std::uint32_t ColorToPixel(TColor c) {
    return 0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
           std::uint32_t(GetBValue(c));
}
constexpr TColor PixelToColor(std::uint32_t p) {
    return RGB((p >> 16) & 255, (p >> 8) & 255, p & 255);
}

struct TPoint {
    int X = 0, Y = 0;
    bool operator==(const TPoint&) const = default;
};
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    bool operator==(const TRect&) const = default;
};
inline TRect Rect(int l, int t, int r, int b) {
    return TRect{l, t, r, b};
}
inline TRect Bounds(int l, int t, int w, int h) {
    return TRect{l, t, l + w, t + h};
}

// Cursor numbers: positive ones are installed by the program (Screen->Cursors),
// negative ones are the system's.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crIBeam = -4;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32;
// The shift-state bit that says a mouse button is held.
constexpr TShiftState ButtonShift(TMouseButton b) {
    switch (b) {
    case TMouseButton::mbLeft:
        return ssLeft;
    case TMouseButton::mbRight:
        return ssRight;
    case TMouseButton::mbMiddle:
        return ssMiddle;
    }
    return 0;
}

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TTextLayout { tlTop, tlCenter, tlBottom };
enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum class TPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TBrushStyle { bsSolid, bsClear };
enum class TFillStyle { fsSurface, fsBorder };
enum class TTransparentMode { tmAuto, tmFixed };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// Key is a character (UTF-32): letters, digits, space, and #8, #9, #13, #27.
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
