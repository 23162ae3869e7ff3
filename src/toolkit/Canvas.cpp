// Drawing on a bitmap or on a form's area of the desktop. Everything is clipped
// to the surface's clip rectangle; colours compare on red, green and blue only.
#include "FontEngine.h"
#include "Graphics.h"
#include "PixelStore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Target = TCanvas::Target;
constexpr std::uint32_t kRgb = 0x00FFFFFFu;

TRect Intersect(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    return r.Empty() ? TRect{} : r;
}

std::uint32_t* At(const Target& t, int x, int y) {
    return t.pixels + std::ptrdiff_t(y) * t.stride + x;
}

void Plot(const Target& t, int x, int y, std::uint32_t c) {
    if (t.clip.Contains(x, y)) *At(t, x, y) = c;
}

void FillSpan(const Target& t, int y, int x0, int x1, std::uint32_t c) { // [x0, x1)
    x0 = std::max(x0, t.clip.Left);
    x1 = std::min(x1, t.clip.Right);
    if (y < t.clip.Top || y >= t.clip.Bottom || x0 >= x1) return;
    std::fill_n(At(t, x0, y), x1 - x0, c);
}

// Pixels of a source, possibly a private copy when source and destination share memory.
struct Source {
    const std::uint32_t* base;
    std::ptrdiff_t stride;
    int ox, oy;
    std::uint32_t Get(int x, int y) const { return base[(y - oy) * stride + (x - ox)]; }
    const std::uint32_t* Row(int x, int y) const { return base + (y - oy) * stride + (x - ox); }
};

bool SameMemory(const Target& a, const Target& b) {
    if (!a.pixels || !b.pixels) return false;
    auto span = [](const Target& t) {
        auto lo = reinterpret_cast<std::uintptr_t>(At(t, t.clip.Left, t.clip.Top));
        auto hi = reinterpret_cast<std::uintptr_t>(At(t, t.clip.Right, t.clip.Bottom - 1));
        return std::make_pair(lo, hi);
    };
    auto [alo, ahi] = span(a);
    auto [blo, bhi] = span(b);
    return alo < bhi && blo < ahi;
}

// Copies src of s onto dst of d; a different size stretches by nearest neighbour
// (the pixel whose centre maps nearest). With `skip`, pixels of that colour are
// left out (transparent drawing).
void Blit(const Target& d, const TRect& dst, const Target& s, const TRect& src, bool useSkip,
          std::uint32_t skip) {
    if (dst.Width() <= 0 || dst.Height() <= 0 || src.Width() <= 0 || src.Height() <= 0) return;
    const TRect area = Intersect(dst, d.clip);
    const TRect readable = Intersect(src, s.clip);
    if (area.Empty() || readable.Empty()) return;

    std::vector<std::uint32_t> copy;
    Source in{s.pixels, s.stride, 0, 0};
    if (SameMemory(d, s)) {
        const int w = readable.Width();
        copy.resize(std::size_t(w) * readable.Height());
        for (int y = readable.Top; y < readable.Bottom; ++y)
            std::memcpy(copy.data() + std::size_t(y - readable.Top) * w, At(s, readable.Left, y),
                        std::size_t(w) * 4);
        in = Source{copy.data(), w, readable.Left, readable.Top};
    }
    skip &= kRgb;

    if (dst.Width() == src.Width() && dst.Height() == src.Height()) {
        const int dx = src.Left - dst.Left, dy = src.Top - dst.Top;
        const TRect r = Intersect(area, TRect{readable.Left - dx, readable.Top - dy,
                                              readable.Right - dx, readable.Bottom - dy});
        for (int y = r.Top; y < r.Bottom; ++y) {
            const std::uint32_t* sp = in.Row(r.Left + dx, y + dy);
            std::uint32_t* dp = At(d, r.Left, y);
            if (!useSkip) {
                std::memcpy(dp, sp, std::size_t(r.Width()) * 4);
            } else {
                for (int i = 0; i < r.Width(); ++i)
                    if ((sp[i] & kRgb) != skip) dp[i] = sp[i];
            }
        }
        return;
    }
    const std::int64_t sw = src.Width(), sh = src.Height(), dw = dst.Width(), dh = dst.Height();
    std::vector<int> xs(std::size_t(area.Width()));
    for (int x = area.Left; x < area.Right; ++x)
        xs[std::size_t(x - area.Left)] = src.Left + int(((x - dst.Left) * 2 + 1) * sw / (2 * dw));
    for (int y = area.Top; y < area.Bottom; ++y) {
        const int sy = src.Top + int(((y - dst.Top) * 2 + 1) * sh / (2 * dh));
        if (sy < readable.Top || sy >= readable.Bottom) continue;
        std::uint32_t* dp = At(d, 0, y);
        for (int x = area.Left; x < area.Right; ++x) {
            const int sx = xs[std::size_t(x - area.Left)];
            if (sx < readable.Left || sx >= readable.Right) continue;
            const std::uint32_t p = in.Get(sx, sy);
            if (!useSkip || (p & kRgb) != skip) dp[x] = p;
        }
    }
}

// One pixel wide, Bresenham; the end point is left out, as the system draws lines.
void ThinLine(const Target& t, TPoint a, TPoint b, std::uint32_t c) {
    const std::int64_t dx = std::llabs(std::int64_t(b.X) - a.X),
                       dy = -std::llabs(std::int64_t(b.Y) - a.Y);
    const int sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
    std::int64_t err = dx + dy;
    int x = a.X, y = a.Y;
    while (x != b.X || y != b.Y) {
        Plot(t, x, y, c);
        const std::int64_t e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
}

// A wide pen: every pixel whose centre lies closer than half the width to the
// segment (round ends). Even widths centre on pixel corners so that the stroke is
// exactly `width` pixels across.
void WideLine(const Target& t, TPoint a, TPoint b, int width, std::uint32_t c) {
    const double off = width % 2 == 0 ? 0.5 : 0.0, r = width / 2.0, r2 = r * r;
    const TRect box =
        Intersect(TRect{std::min(a.X, b.X) - width, std::min(a.Y, b.Y) - width,
                        std::max(a.X, b.X) + width + 1, std::max(a.Y, b.Y) + width + 1},
                  t.clip);
    const double vx = double(b.X) - a.X, vy = double(b.Y) - a.Y, len2 = vx * vx + vy * vy;
    for (int y = box.Top; y < box.Bottom; ++y) {
        for (int x = box.Left; x < box.Right; ++x) {
            const double px = x + off - a.X, py = y + off - a.Y;
            const double k = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.0, 1.0) : 0.0;
            const double ex = px - k * vx, ey = py - k * vy;
            if (ex * ex + ey * ey < r2) *At(t, x, y) = c;
        }
    }
}

void Line(const Target& t, TPoint a, TPoint b, int width, std::uint32_t c) {
    if (width <= 1)
        ThinLine(t, a, b, c);
    else
        WideLine(t, a, b, width, c);
}

// Alternate (even-odd) rule, sampling pixel centres: a pixel is inside when its
// centre is. Vertices lie on pixel corners, so a rectangle from (0,0) to (10,10)
// fills 10x10 pixels, and the outline adds the right and bottom edges.
void FillPolygon(const Target& t, const std::vector<TPoint>& p, std::uint32_t c) {
    const std::size_t n = p.size();
    if (n < 3) return;
    int minY = p[0].Y, maxY = p[0].Y;
    for (const TPoint& q : p)
        minY = std::min(minY, q.Y), maxY = std::max(maxY, q.Y);
    std::vector<double> xs;
    for (int y = std::max(minY, t.clip.Top); y < std::min(maxY, t.clip.Bottom); ++y) {
        const double yc = y + 0.5;
        xs.clear();
        for (std::size_t i = 0; i < n; ++i) {
            TPoint a = p[i], b = p[(i + 1) % n];
            if (a.Y == b.Y) continue;
            if (a.Y > b.Y) std::swap(a, b);
            if (y < a.Y || y >= b.Y) continue;
            xs.push_back(a.X + (yc - a.Y) * (double(b.X) - a.X) / (double(b.Y) - a.Y));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            const double x0 = std::ceil(xs[k] - 0.5), x1 = std::ceil(xs[k + 1] - 0.5);
            const double lo = std::max<double>(x0, t.clip.Left),
                         hi = std::min<double>(x1, t.clip.Right);
            if (lo < hi) FillSpan(t, y, int(lo), int(hi), c);
        }
    }
}

// Iterative scanline fill (no recursion: a fill may cover a whole screen).
// inside(x, y) tells whether a pixel still belongs to the area; paint(y, l, r)
// fills [l, r] of row y, after which those pixels must no longer be inside.
template <class Inside, class Paint>
void ScanlineFill(const TRect& c, int x, int y, Inside inside, Paint paint) {
    std::vector<TPoint> seeds{{x, y}};
    while (!seeds.empty()) {
        const TPoint s = seeds.back();
        seeds.pop_back();
        if (!inside(s.X, s.Y)) continue;
        int l = s.X, r = s.X;
        while (l > c.Left && inside(l - 1, s.Y))
            --l;
        while (r + 1 < c.Right && inside(r + 1, s.Y))
            ++r;
        paint(s.Y, l, r);
        for (int ny : {s.Y - 1, s.Y + 1}) {
            if (ny < c.Top || ny >= c.Bottom) continue;
            for (int i = l; i <= r;) {
                if (!inside(i, ny)) {
                    ++i;
                    continue;
                }
                seeds.push_back({i, ny}); // one seed per run of area pixels
                while (i <= r && inside(i, ny))
                    ++i;
            }
        }
    }
}

void Blend(const Target& t, int x0, int y0, const fontengine::Coverage& cov, std::uint32_t colour) {
    const TRect r = Intersect(Bounds(x0, y0, cov.width, cov.height), t.clip);
    const std::uint32_t sr = (colour >> 16) & 255, sg = (colour >> 8) & 255, sb = colour & 255;
    for (int y = r.Top; y < r.Bottom; ++y) {
        const std::uint8_t* a = cov.alpha.data() + std::size_t(y - y0) * cov.width + (r.Left - x0);
        std::uint32_t* d = At(t, r.Left, y);
        for (int i = 0; i < r.Width(); ++i) {
            const std::uint32_t k = a[i];
            if (k == 0) continue;
            if (k == 255) {
                d[i] = colour;
                continue;
            }
            const std::uint32_t p = d[i];
            auto mix = [k](std::uint32_t s, std::uint32_t v) {
                return (s * k + v * (255 - k) + 127) / 255;
            };
            d[i] = 0xFF000000u | (mix(sr, (p >> 16) & 255) << 16) | (mix(sg, (p >> 8) & 255) << 8) |
                   mix(sb, p & 255);
        }
    }
}

} // namespace

// --- binding ---

void TCanvas::BindBitmap(TBitmap* bitmap) {
    bitmap_ = bitmap;
    target_ = Target{};
    width_ = bitmap ? bitmap->Width() : 0;
    height_ = bitmap ? bitmap->Height() : 0;
    clip_ = TRect{0, 0, width_, height_};
}

void TCanvas::BindTarget(const Target& target) {
    bitmap_ = nullptr;
    target_ = target;
    width_ = target.width;
    height_ = target.height;
    clip_ = Intersect(target.clip, TRect{0, 0, target.width, target.height});
    target_.clip = clip_;
}

bool TCanvas::Acquire(Target& t) const {
    if (bitmap_) {
        if (bitmap_->Empty()) return false;
        bitmap_->Detach();
        PixelStore& s = *bitmap_->store_;
        t = Target{s.Get(), s.width, s.width, s.height, TRect{0, 0, s.width, s.height}};
        return true;
    }
    if (!target_.pixels || clip_.Empty()) return false;
    t = target_;
    return true;
}

bool TCanvas::AcquireRead(Target& t) const {
    if (bitmap_) {
        if (bitmap_->Empty()) return false;
        PixelStore& s = *bitmap_->store_;
        t = Target{s.Get(), s.width, s.width, s.height, TRect{0, 0, s.width, s.height}};
        return true;
    }
    if (!target_.pixels || clip_.Empty()) return false;
    t = target_;
    return true;
}

// --- pixels and rectangles ---

TColor TCanvas::Pixel(int x, int y) const {
    Target t;
    if (!AcquireRead(t) || !t.clip.Contains(x, y)) return clNone;
    return PixelToColor(*At(t, x, y));
}

void TCanvas::SetPixel(int x, int y, TColor c) {
    Target t;
    if (Acquire(t)) Plot(t, x, y, ColorToPixel(c));
}

void TCanvas::FillRect(const TRect& r) {
    Target t;
    if (Brush.Style == TBrushStyle::bsClear || !Acquire(t)) return;
    const TRect a = Intersect(r, t.clip);
    const std::uint32_t c = ColorToPixel(Brush.Color);
    for (int y = a.Top; y < a.Bottom; ++y)
        std::fill_n(At(t, a.Left, y), a.Width(), c);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
    Target d, s;
    // Writable first: if both are one shared bitmap, the read then sees its own copy.
    if (!Acquire(d) || !source.AcquireRead(s)) return;
    Blit(d, dest, s, sourceRect, false, 0);
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    CopyRect(Bounds(x, y, bitmap.Width(), bitmap.Height()), bitmap.Canvas(),
             TRect{0, 0, bitmap.Width(), bitmap.Height()});
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap) {
    CopyRect(dest, bitmap.Canvas(), TRect{0, 0, bitmap.Width(), bitmap.Height()});
}

void TCanvas::DrawTransparent(const TRect& dest, const TBitmap& bitmap) {
    Target d, s;
    if (!Acquire(d) || !bitmap.Canvas().AcquireRead(s)) return;
    const TColor key = bitmap.TransparentColor();
    Blit(d, dest, s, TRect{0, 0, bitmap.Width(), bitmap.Height()}, key != clNone,
         ColorToPixel(key));
}

// --- shapes ---

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    Target t;
    if (points.size() < 2 || !Acquire(t)) return;
    if (Brush.Style == TBrushStyle::bsSolid) FillPolygon(t, points, ColorToPixel(Brush.Color));
    const std::uint32_t pen = ColorToPixel(Pen.Color);
    for (std::size_t i = 0; i < points.size(); ++i)
        Line(t, points[i], points[(i + 1) % points.size()], Pen.Width, pen);
}

void TCanvas::MoveTo(int x, int y) {
    penPos_ = TPoint{x, y};
}

void TCanvas::LineTo(int x, int y) {
    Target t;
    if (Acquire(t)) Line(t, penPos_, TPoint{x, y}, Pen.Width, ColorToPixel(Pen.Color));
    penPos_ = TPoint{x, y};
}

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
    Target t;
    if (Brush.Style == TBrushStyle::bsClear || !Acquire(t) || !t.clip.Contains(x, y)) return;
    const std::uint32_t fill = ColorToPixel(Brush.Color), key = ColorToPixel(color) & kRgb;
    const std::uint32_t start = *At(t, x, y) & kRgb;
    auto paint = [&](int row, int l, int r) { std::fill_n(At(t, l, row), r - l + 1, fill); };
    if (style == TFillStyle::fsSurface) {
        if (start != key || (fill & kRgb) == key) return;
        ScanlineFill(
            t.clip, x, y, [&](int px, int py) { return (*At(t, px, py) & kRgb) == key; }, paint);
        return;
    }
    // fsBorder: everything up to the border colour. Pixels may already have the
    // fill colour, so filled pixels are marked apart from their colour.
    if (start == key) return;
    const TRect& c = t.clip;
    std::vector<std::uint8_t> done(std::size_t(c.Width()) * c.Height(), 0);
    auto mark = [&](int px, int py) -> std::uint8_t& {
        return done[std::size_t(py - c.Top) * c.Width() + std::size_t(px - c.Left)];
    };
    ScanlineFill(
        c, x, y, [&](int px, int py) { return (*At(t, px, py) & kRgb) != key && !mark(px, py); },
        [&](int row, int l, int r) {
            paint(row, l, r);
            std::fill_n(&mark(l, row), r - l + 1, std::uint8_t(1));
        });
}

// --- text ---

void TCanvas::TextOut(int x, int y, const std::string& utf8) {
    const int size = Font.PixelSize();
    const fontengine::Extent e = fontengine::Measure(utf8, size, Font.Bold());
    Target t;
    if (Acquire(t)) {
        if (Brush.Style == TBrushStyle::bsSolid) {
            const TRect a = Intersect(Bounds(x, y, e.width, e.height), t.clip);
            const std::uint32_t c = ColorToPixel(Brush.Color);
            for (int row = a.Top; row < a.Bottom; ++row)
                std::fill_n(At(t, a.Left, row), a.Width(), c);
        }
        if (!utf8.empty())
            Blend(t, x, y, *fontengine::Render(utf8, size, Font.Bold()),
                  ColorToPixel(Font.Color()));
    }
    penPos_ = TPoint{x + e.width, y}; // as the class library: the pen ends after the text
}

int TCanvas::TextWidth(const std::string& utf8) const {
    return fontengine::Measure(utf8, Font.PixelSize(), Font.Bold()).width;
}

int TCanvas::TextHeight(const std::string& utf8) const {
    return fontengine::Measure(utf8, Font.PixelSize(), Font.Bold()).height;
}

TPoint TCanvas::TextExtent(const std::string& utf8) const {
    const fontengine::Extent e = fontengine::Measure(utf8, Font.PixelSize(), Font.Bold());
    return TPoint{e.width, e.height};
}
