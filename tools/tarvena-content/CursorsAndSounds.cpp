#include "CursorsAndSounds.h"

#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

void ArrowPath(cairo_t* cr) {
    cairo_move_to(cr, 1, 1);
    cairo_line_to(cr, 1, 22);
    cairo_line_to(cr, 6, 17.5);
    cairo_line_to(cr, 9.5, 25.5);
    cairo_line_to(cr, 13, 24);
    cairo_line_to(cr, 9.5, 16);
    cairo_line_to(cr, 16, 16);
    cairo_close_path(cr);
}

void Outlined(cairo_t* cr, double fillR, double fillG, double fillB) {
    cairo_set_source_rgb(cr, fillR, fillG, fillB);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

} // namespace

HotSpot DrawCursor(Canvas& c, CursorShape shape) {
    c.Clear();
    cairo_t* cr = c.Cr();
    switch (shape) {
    case CursorShape::Arrow:
        ArrowPath(cr);
        Outlined(cr, 1, 1, 1);
        return {1, 1};
    case CursorShape::Help: {
        ArrowPath(cr);
        Outlined(cr, 1, 1, 1);
        // A yellow question bubble below right of the arrow.
        cairo_arc(cr, 23, 22, 8, 0, 2 * M_PI);
        Outlined(cr, 1, 0.8, 0.25);
        TextStyle s;
        s.size = 13;
        s.bold = true;
        s.color = Rgb8(14, 43, 74);
        s.h = HAlign::Center;
        c.Text("?", 15, 14, 16, 17, s);
        return {1, 1};
    }
    case CursorShape::Hand: {
        // The index finger points up; the other fingers are folded under it.
        cairo_new_path(cr);
        cairo_move_to(cr, 9, 15);
        cairo_line_to(cr, 9, 3.5);
        cairo_arc(cr, 11.5, 3.5, 2.5, M_PI, 2 * M_PI);
        cairo_line_to(cr, 14, 12);
        cairo_arc(cr, 16.25, 12.5, 2.25, M_PI, 2 * M_PI);
        cairo_line_to(cr, 18.5, 13);
        cairo_arc(cr, 20.75, 13.5, 2.25, M_PI, 2 * M_PI);
        cairo_line_to(cr, 23, 14.5);
        cairo_arc(cr, 25.25, 15, 2.25, M_PI, 2 * M_PI);
        cairo_line_to(cr, 27.5, 22);
        cairo_curve_to(cr, 27.5, 26, 25, 29, 21, 29);
        cairo_line_to(cr, 14, 29);
        cairo_curve_to(cr, 11, 29, 9.5, 27, 8, 25);
        cairo_line_to(cr, 3.5, 18.5);
        cairo_curve_to(cr, 2.5, 16.5, 4.5, 14.5, 6.5, 16);
        cairo_close_path(cr);
        Outlined(cr, 1, 1, 1);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1);
        for (double x : {14.0, 18.5, 23.0}) {
            cairo_move_to(cr, x + 0.5, 15);
            cairo_line_to(cr, x + 0.5, 19);
        }
        cairo_stroke(cr);
        return {11, 1};
    }
    }
    return {0, 0};
}

namespace {

std::vector<std::int16_t> Render(double seconds, double (*wave)(double)) {
    const int n = static_cast<int>(seconds * kSoundRate);
    std::vector<std::int16_t> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        // A short fade at both ends keeps the speaker from clicking.
        const double edge = std::min({1.0, t / 0.0015, (seconds - t) / 0.004});
        const double v = std::clamp(wave(t) * edge, -1.0, 1.0);
        out[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(v * 32000));
    }
    return out;
}

} // namespace

std::vector<std::int16_t> ClickSound() {
    return Render(0.05, [](double t) {
        return 0.45 * std::sin(2 * M_PI * 1250 * t) * std::exp(-t / 0.009) +
               0.25 * std::sin(2 * M_PI * 2500 * t) * std::exp(-t / 0.004) +
               0.15 * std::sin(2 * M_PI * 620 * t) * std::exp(-t / 0.015);
    });
}

std::vector<std::int16_t> EnterSound() {
    return Render(0.08, [](double t) {
        // The pitch glides from 880 Hz up to 1320 Hz; the phase is the integral of it.
        const double glide = 0.03;
        const double phase = t < glide ? 880 * t + (440 / glide) * t * t / 2
                                       : 880 * glide + 220 * glide + 1320 * (t - glide);
        const double attack = std::min(1.0, t / 0.006);
        return 0.22 * attack * std::exp(-t / 0.03) * std::sin(2 * M_PI * phase);
    });
}
