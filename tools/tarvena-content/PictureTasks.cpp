#include "PictureTasks.h"

#include "Style.h"

#include <cmath>
#include <cstdio>
#include <random>

namespace {

// The world in a plate carrée frame, 1.5 pixels per degree.
constexpr double kLeft = 50, kTop = 100, kScale = 1.5;

double XOf(double lon) {
    return kLeft + (lon + 180) * kScale;
}
double YOf(double lat) {
    return kTop + (90 - lat) * kScale;
}

std::string LatitudeText(int lat) {
    if (lat == 0) return "0°";
    return std::to_string(std::abs(lat)) + (lat > 0 ? "° s. š." : "° j. š.");
}

std::string LongitudeText(int lon) {
    if (lon == 0) return "0°";
    if (std::abs(lon) == 180) return "180°";
    return std::to_string(std::abs(lon)) + (lon > 0 ? "° v. d." : "° z. d.");
}

} // namespace

std::vector<GridPoint> GridTaskPoints(int topic) {
    std::vector<GridPoint> all;
    for (int lat = 60; lat >= -60; lat -= 30)
        for (int lon = -150; lon <= 150; lon += 30)
            all.push_back({lat, lon, static_cast<int>(std::lround(XOf(lon))),
                           static_cast<int>(std::lround(YOf(lat)))});
    // A fixed shuffle per topic: mt19937's sequence is the same everywhere.
    std::mt19937 rng(static_cast<std::uint32_t>(1000 + topic));
    for (std::size_t i = all.size() - 1; i > 0; --i)
        std::swap(all[i], all[rng() % (i + 1)]);
    all.resize(kGridTaskPoints);
    return all;
}

std::string GridPointName(const GridPoint& p) {
    return LatitudeText(p.latitude) + ", " + LongitudeText(p.longitude);
}

std::vector<std::string> GridTaskLines(int topic) {
    std::vector<std::string> lines = {"W", "Klikni na bod se souřadnicemi"};
    for (const GridPoint& p : GridTaskPoints(topic)) {
        char head[16];
        std::snprintf(head, sizeof head, "%3d %3d ", p.x, p.y);
        lines.push_back(head + GridPointName(p));
    }
    return lines;
}

void GridTaskMap(Canvas& c, int topic) {
    c.Fill(pal::kWhite);
    cairo_t* cr = c.Cr();
    const double x0 = XOf(-180), x1 = XOf(180), y0 = YOf(90), y1 = YOf(-90);
    c.FillRoundRect(x0, y0, x1 - x0, y1 - y0, 0, Rgb8(214, 234, 248));
    cairo_set_line_width(cr, 1);
    for (int lon = -180; lon <= 180; lon += 30) {
        cairo_move_to(cr, std::round(XOf(lon)) + 0.5, y0);
        cairo_line_to(cr, std::round(XOf(lon)) + 0.5, y1);
    }
    for (int lat = -90; lat <= 90; lat += 30) {
        cairo_move_to(cr, x0, std::round(YOf(lat)) + 0.5);
        cairo_line_to(cr, x1, std::round(YOf(lat)) + 0.5);
    }
    c.SetColor(Rgb8(120, 160, 200));
    cairo_stroke(cr);
    // The equator and the prime meridian stand out.
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, x0, std::round(YOf(0)) + 0.5);
    cairo_line_to(cr, x1, std::round(YOf(0)) + 0.5);
    cairo_move_to(cr, std::round(XOf(0)) + 0.5, y0);
    cairo_line_to(cr, std::round(XOf(0)) + 0.5, y1);
    c.SetColor(Rgb8(200, 70, 60));
    cairo_stroke(cr);

    TextStyle lab = Label(11, pal::kInk, HAlign::Right);
    for (int lat = -60; lat <= 60; lat += 30)
        c.Text(LatitudeText(lat), 0, YOf(lat) - 8, kLeft - 4, 16, lab);
    TextStyle lonLab = Label(11, pal::kInk, HAlign::Center);
    for (int lon = -180; lon <= 180; lon += 30) {
        // Neighbouring labels alternate above and below the map so they never touch.
        const bool above = ((lon + 180) / 30) % 2 == 0;
        c.Text(LongitudeText(lon), XOf(lon) - 30, above ? y0 - 17 : y1 + 2, 60, 15, lonLab);
    }
    TextStyle note = Label(12, pal::kMuted, HAlign::Left, true);
    c.Text("rovník", XOf(-180) + 4, YOf(0) - 16, 60, 15, note);
    TextStyle note2 = note;
    note2.h = HAlign::Left;
    c.Text("nultý poledník", XOf(0) + 4, y1 - 16, 120, 15, note2);

    for (const GridPoint& p : GridTaskPoints(topic)) {
        cairo_arc(cr, p.x + 0.5, p.y + 0.5, 5, 0, 2 * M_PI);
        c.SetColor(Rgb8(210, 40, 40));
        cairo_fill_preserve(cr);
        c.SetColor(pal::kWhite);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    TextStyle caption = Label(13, pal::kMuted, HAlign::Left);
    c.Text("Zeměpisná síť: poledníky a rovnoběžky po 30°", 10, 452, 470, 22, caption);
}
