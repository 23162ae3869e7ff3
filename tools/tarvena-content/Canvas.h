#pragma once
// A 2-D drawing surface for the installation's artwork: cairo for shapes,
// pango for text. Everything is drawn opaque so it can be saved as a 24-bit
// picture without a colour key surprise.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// From 0..255 components.
constexpr Rgb Rgb8(int r, int g, int b) {
    return Rgb{r / 255.0, g / 255.0, b / 255.0};
}
// t = 0 gives a, t = 1 gives b.
Rgb Mix(Rgb a, Rgb b, double t);
// Towards white (t > 0) or black (t < 0).
Rgb Shade(Rgb c, double t);

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    double size = 16; // character height in pixels
    bool bold = false;
    bool italic = false;
    Rgb color{0, 0, 0};
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Middle;
    bool wrap = false;
    double minSize = 7; // text that does not fit shrinks down to this size
    double lineSpacing = 1.0;
    bool shadow = false; // a soft dark offset copy behind the text
    Rgb shadowColor{0, 0, 0};
    double shadowAlpha = 0.45;
    bool markup = false; // the text carries pango markup (<b>, <span>)
};

class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    cairo_t* Cr() const { return cr_; }
    cairo_surface_t* Surface() const { return surface_; }

    void SetColor(Rgb c, double alpha = 1.0);
    // Makes every pixel fully transparent (cursors are the only see-through pictures).
    void Clear();
    void Fill(Rgb c);
    void RoundRectPath(double x, double y, double w, double h, double r);
    void FillRoundRect(double x, double y, double w, double h, double r, Rgb c, double alpha = 1);
    void GradientRoundRect(double x, double y, double w, double h, double r, Rgb top, Rgb bottom);
    void StrokeRoundRect(double x, double y, double w, double h, double r, Rgb c, double width,
                         double alpha = 1);
    // A soft shadow under a rounded rectangle (a few widening translucent rings).
    void DropShadow(double x, double y, double w, double h, double r, double spread,
                    double alpha = 0.35);

    // Lays the text out inside the box and draws it; shrinks it (down to
    // style.minSize) until it fits. Returns the size used.
    double Text(const std::string& utf8, double x, double y, double w, double h,
                const TextStyle& style);
    // Width and height in pixels of a text in one line at the style's size.
    std::pair<double, double> Measure(const std::string& utf8, const TextStyle& style) const;

    // Copies another canvas's pixels to (x, y).
    void Paste(const Canvas& other, int x, int y);
    // The pixel at (x, y) as 0..255 components (opaque surfaces only).
    void PixelAt(int x, int y, int& r, int& g, int& b) const;

    // Straight (not premultiplied) BGRA pixels, top row first.
    std::vector<std::uint8_t> Bgra() const;

  private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// The font family list every text uses: the first one installed wins.
extern const char* const kFontFamily;
