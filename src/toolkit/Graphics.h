#pragma once
// Bitmaps, drawing surfaces, pictures and image lists.
//
// Pixels are shared between copies until one side writes (copy-on-write), and a
// bitmap loaded from a file checks the header at once (so a missing or broken
// file fails when the screen is created) but decodes its pixels on first use.
#include "Exception.h"
#include "Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBitmap;
struct PixelStore; // shared, lazily decoded pixel buffer (Graphics.cpp)

class TFont {
  public:
    // The toolkit renders every font name with the one sans font it ships with.
    std::string Name() const { return name_; }
    int Height() const { return height_; } // -16: characters 16 pixels high
    TColor Color() const { return color_; }
    bool Bold() const { return bold_; }
    void SetName(const std::string& n) {
        name_ = n;
        Changed();
    }
    void SetHeight(int h) {
        height_ = h;
        Changed();
    }
    void SetColor(TColor c) {
        color_ = c;
        Changed();
    }
    void SetBold(bool b) {
        bold_ = b;
        Changed();
    }
    void Assign(const TFont& f) {
        name_ = f.name_;
        height_ = f.height_;
        color_ = f.color_;
        bold_ = f.bold_;
        Changed();
    }
    // Pixel size of the characters for a height value (negative: character height).
    int PixelSize() const;
    std::function<void()> OnChange;

  private:
    void Changed() {
        if (OnChange) OnChange();
    }
    std::string name_ = "MS Sans Serif";
    int height_ = -11;
    TColor color_ = clBlack;
    bool bold_ = false;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

// A drawing surface over a bitmap (or, during OnPaint, over a form's area of the
// desktop). Coordinates are relative to the surface's origin; drawing is clipped.
class TCanvas {
  public:
    TFont Font;
    TBrush Brush;
    TPen Pen;

    TColor Pixel(int x, int y) const; // clNone outside
    void SetPixel(int x, int y, TColor c);
    void FillRect(const TRect& r); // with Brush (nothing when bsClear)
    // Plain pixel copies (no transparency, no blending).
    void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);
    void Draw(int x, int y, const TBitmap& bitmap);
    void StretchDraw(const TRect& dest, const TBitmap& bitmap);
    // As StretchDraw (a plain copy when the sizes agree), leaving out the pixels of
    // the bitmap's TransparentColor() (for images drawn transparently).
    void DrawTransparent(const TRect& dest, const TBitmap& bitmap);
    // Filled by the alternate (even-odd) rule with Brush, outlined with Pen.
    void Polygon(const std::vector<TPoint>& points);
    void MoveTo(int x, int y);
    void LineTo(int x, int y); // with Pen.Width; the end point is not drawn
    TPoint PenPos() const { return penPos_; }
    // fsSurface: every 4-connected pixel of exactly the start colour `color`
    // becomes Brush.Color. fsBorder: fill up to pixels of colour `color`.
    void FloodFill(int x, int y, TColor color, TFillStyle style);
    // Text with Font; the background is filled with Brush unless bsClear.
    void TextOut(int x, int y, const std::string& utf8);
    int TextWidth(const std::string& utf8) const;
    int TextHeight(const std::string& utf8) const;
    TPoint TextExtent(const std::string& utf8) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    TRect ClipRect() const { return clip_; }

    // Binding (used by TBitmap and by the compositor).
    TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    struct Target {
        std::uint32_t* pixels = nullptr; // first pixel of the surface's origin row
        int stride = 0;                  // pixels per row
        int width = 0, height = 0;       // size of the surface (origin-relative)
        TRect clip;                      // origin-relative
    };
    void BindBitmap(TBitmap* bitmap);
    void BindTarget(const Target& target);

  private:
    bool Acquire(Target& t) const; // prepares writable pixels (copy-on-write)
    bool AcquireRead(Target& t) const;
    TBitmap* bitmap_ = nullptr;
    Target target_;
    int width_ = 0, height_ = 0;
    TRect clip_;
    TPoint penPos_;
};

class TBitmap {
  public:
    TBitmap();
    TBitmap(int width, int height); // filled white
    TBitmap(const TBitmap& other);  // shares pixels until one side writes
    TBitmap& operator=(const TBitmap& other);
    ~TBitmap();

    int Width() const;
    int Height() const;
    bool Empty() const { return Width() == 0 || Height() == 0; }
    void SetSize(int width, int height); // keeps the overlapping pixels, new ones white
    void SetWidth(int w) { SetSize(w, Height()); }
    void SetHeight(int h) { SetSize(Width(), h); }
    // Loads a BMP (1/4/8/24/32 bpp, RLE4/RLE8, bottom-up/top-down) or JPEG by the
    // extension; raises EFOpenError ("Cannot open file") when the file cannot be
    // opened and EInvalidGraphic for a broken or unknown picture.
    void LoadFromFile(const std::string& path);
    void Assign(const TBitmap& other) { *this = other; }
    void Clear(); // no picture

    TCanvas& Canvas() { return canvas_; }
    const TCanvas& Canvas() const { return canvas_; }

    // Transparent drawing (used by TImage with Transparent): the transparent colour is
    // the bottom-left pixel (tmAuto) or TransparentColor (tmFixed).
    bool Transparent = false;
    TTransparentMode TransparentMode = TTransparentMode::tmAuto;
    TColor TransparentColor() const;
    void SetTransparentColor(TColor c) {
        fixedTransparent_ = c;
        TransparentMode = TTransparentMode::tmFixed;
    }

    // Raw pixel access, 0xFFRRGGBB. Reading decodes a lazily loaded picture.
    const std::uint32_t* ScanLine(int y) const;
    std::uint32_t* MutableScanLine(int y); // separates shared pixels first
    TColor Pixel(int x, int y) const;
    // True when the pixels have been decoded (for tests of lazy loading).
    bool Decoded() const;
    // Identity of the shared pixel store (for tests of copy-on-write).
    const void* StoreId() const { return store_.get(); }

  private:
    friend class TCanvas;
    void Detach();
    std::shared_ptr<PixelStore> store_;
    TCanvas canvas_;
    TColor fixedTransparent_ = clNone;
};

// A picture file that is broken, or whose extension names no known format.
class EInvalidGraphic : public Exception {
  public:
    using Exception::Exception;
};

// A picture as an image control holds it.
class TPicture {
  public:
    void LoadFromFile(const std::string& path); // by extension, see TBitmap::LoadFromFile
    void Assign(const TBitmap& bitmap);         // shares pixels (copy-on-write)
    void Clear();
    TBitmap& Bitmap() { return bitmap_; }
    const TBitmap& Bitmap() const { return bitmap_; }
    int Width() const { return bitmap_.Width(); }
    int Height() const { return bitmap_.Height(); }
    bool Empty() const { return bitmap_.Empty(); }
    std::function<void()> OnChange;

  private:
    void Changed() {
        if (OnChange) OnChange();
    }
    TBitmap bitmap_;
};

// Fixed-size images; adding a picture wider than the image width appends one image
// per full width, left to right (what is left over at the right is dropped).
class TImageList {
  public:
    TImageList(int width = 16, int height = 16) : width_(width), height_(height) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetSize(int w, int h) {
        width_ = w;
        height_ = h;
        images_.clear();
    }
    bool Masked = false;
    int Add(const TBitmap& image); // index of the first image added, -1 if none
    int Count() const { return static_cast<int>(images_.size()); }
    void GetBitmap(int index, TBitmap& dest) const; // dest gets the image's size and pixels
    void Clear() { images_.clear(); }

  private:
    struct Slice {
        TBitmap source;
        int x;
    };
    int width_, height_;
    std::vector<Slice> images_;
};

// The colour a 16-bit display would show for c (5-6-5 bits, widened back).
TColor GetNearestColor(TColor c);

// Decoded picture files into bitmaps; used by TBitmap::LoadFromFile.
namespace pictures {
// Writes a PNG (screenshots of tests).
void SavePng(const TBitmap& bitmap, const std::string& path);
TBitmap LoadPng(const std::string& path);
} // namespace pictures
