#pragma once
// A topic of picture tasks with one task file of every kind, its maps and its
// photos, small and synthetic: file 1 points (W), 2 coloured areas (B), 3
// outlined areas (P), 4 objects on an empty map (V), 5 photos (O). Tests know
// where everything lies from the tables below.
#include "BmpWriter.h"

#include "Cp1250.h"
#include "QuestionFile.h"

#include <jpeglib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace picfix {

struct Point {
    int x, y;
    const char* name;
};
struct Area {
    TRect rect;
    TColor colour;
    Point ref;
};

// File 1 (W): points 0 and 1 lie so close that their click squares overlap.
inline const std::vector<Point> kPoints = {{100, 100, "Alfa"},    {110, 105, "Beta"},
                                           {300, 200, "Gama"},    {400, 300, "Delta"},
                                           {500, 150, "Epsilon"}, {200, 350, "Zéta"}};
inline constexpr TColor kPointMapColour = RGB(196, 214, 180);
inline constexpr TColor kPointColour = RGB(170, 30, 30);

// File 2 (B) on a white map: 1 and 2 touch and share a colour; the red island
// has no reference point; 3 is wide with its reference point in a corner.
inline constexpr TColor kRed = RGB(210, 60, 50);
inline constexpr TColor kGreen = RGB(70, 170, 80);
inline constexpr TColor kYellow = RGB(235, 205, 60);
inline constexpr TColor kBlue = RGB(70, 110, 215);
inline const std::vector<Area> kAreas = {
    {Rect(100, 100, 200, 200), kRed, {150, 150, "Červená"}},
    {Rect(200, 100, 300, 200), kGreen, {250, 150, "Zelená západní"}},
    {Rect(300, 100, 400, 200), kGreen, {350, 150, "Zelená východní"}},
    {Rect(100, 250, 400, 350), kYellow, {110, 260, "Žlutá"}},
    {Rect(100, 380, 200, 430), kBlue, {150, 400, "Modrá"}}};
inline const TRect kRedIsland = Rect(450, 100, 500, 150);

// File 3 (P): 0 and 1 overlap; 2 is a triangle.
struct Outline {
    std::vector<TPoint> points;
    Point ref;
};
inline const std::vector<Outline> kOutlines = {
    {{{100, 100}, {250, 100}, {250, 220}, {100, 220}}, {120, 120, "Severní"}},
    {{{200, 180}, {350, 180}, {350, 300}, {200, 300}}, {330, 280, "Jižní"}},
    {{{400, 100}, {550, 100}, {475, 250}}, {475, 130, "Trojúhelník"}}};
inline constexpr TColor kOutlineMapColour = RGB(232, 222, 190);
inline constexpr TColor kOutlineAreaColour = RGB(160, 190, 120);

// File 4 (V): five objects, three shown per task.
inline constexpr int kShownObjects = 3;
inline TRect ObjectRect(int i) {
    return Bounds(60 + 110 * i, 200, 40, 30);
}
inline const char* const kObjectNames[] = {"Nil", "Kongo", "Niger", "Zambezi", "Oranje"};
inline constexpr TColor kEmptyMapColour = RGB(210, 225, 240);
inline constexpr TColor kObjectColour = RGB(30, 60, 160);

// File 5 (O): a bitmap photo larger than the photo place, a small JPEG and a
// JPEG named ".jpeg".
struct Photo {
    const char* question;
    const char* right;
    const char* wrong1;
    const char* wrong2;
    const char* file;
    int width, height;
    TColor colour; // the right half of big.bmp is kPhotoRight
};
inline constexpr TColor kPhotoRight = RGB(40, 90, 200);
inline const std::vector<Photo> kPhotos = {
    {"Co je na fotografii?", "Hora", "Řeka", "Poušť", "big.bmp", 700, 400, RGB(200, 60, 40)},
    {"Který kontinent?", "Afrika", "Asie", "Evropa s velmi dlouhým názvem, který se nevejde",
     "small.jpg", 300, 200, RGB(60, 160, 70)},
    {"Jaký les?", "Tajga", "Prales", "Savana", "les.jpeg", 200, 100, RGB(240, 150, 40)}};

inline std::string Head(int x, int y) {
    char head[16];
    std::snprintf(head, sizeof head, "%3d %3d ", x, y);
    return head;
}

inline std::vector<std::string> TaskLines(int file) {
    std::vector<std::string> lines;
    switch (file) {
    case 1:
        lines = {"W", "Klikni na bod"};
        for (const Point& p : kPoints)
            lines.push_back(Head(p.x, p.y) + p.name);
        break;
    case 2:
        lines = {"B", "Klikni na oblast"};
        for (const Area& a : kAreas)
            lines.push_back(Head(a.ref.x, a.ref.y) + a.ref.name);
        break;
    case 3:
        lines = {"P", "Klikni na území"};
        for (const Outline& o : kOutlines) {
            std::string line = Head(o.ref.x, o.ref.y) + o.ref.name + "@";
            for (const TPoint& p : o.points) {
                char v[16];
                std::snprintf(v, sizeof v, "%03d,%03d,", p.X, p.Y);
                line += v;
            }
            line.pop_back(); // the last separator may be left out
            lines.push_back(line);
        }
        break;
    case 4:
        lines = {"V " + std::to_string(kShownObjects), "Najdi řeku"};
        for (int i = 0; i < 5; ++i) {
            const TRect r = ObjectRect(i);
            char head[32];
            std::snprintf(head, sizeof head, "%3d %3d %2d %2d %3d %3d ", r.Left, r.Top, r.Width(),
                          r.Height(), r.Left + r.Width() / 2, r.Top + r.Height() / 2);
            lines.push_back(head + std::string(kObjectNames[i]));
        }
        break;
    case 5:
        lines = {"O"};
        for (const Photo& p : kPhotos)
            lines.insert(lines.end(), {p.question, p.right, p.wrong1, p.wrong2, p.file});
        break;
    }
    return lines;
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A task file as the installation holds it: stored as the question files are.
inline std::string ScrambledTaskFile(const std::vector<std::string>& utf8Lines) {
    return ScrambledQuestionFile(utf8Lines);
}

inline void WriteJpeg(const std::filesystem::path& file, int w, int h, TColor colour) {
    std::filesystem::create_directories(file.parent_path());
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return;
    jpeg_stdio_dest(&c, f);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(std::size_t(w) * 3);
    for (int x = 0; x < w; ++x) {
        row[3 * x] = JSAMPLE(GetRValue(colour));
        row[3 * x + 1] = JSAMPLE(GetGValue(colour));
        row[3 * x + 2] = JSAMPLE(GetBValue(colour));
    }
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
}

inline bool InRect(const TRect& r, int x, int y) {
    return r.Contains(x, y);
}

// The even-odd rule at pixel centres, as the mask draws the outlines.
inline bool InOutline(const std::vector<TPoint>& p, int x, int y) {
    bool inside = false;
    const double px = x + 0.5, py = y + 0.5;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i].Y > py) != (p[j].Y > py) &&
            px < p[j].X + (py - p[j].Y) * double(p[i].X - p[j].X) / double(p[i].Y - p[j].Y))
            inside = !inside;
    }
    return inside;
}

// The five task files of `topic` under hd.
inline void WriteTaskFiles(const std::filesystem::path& hd, int topic) {
    for (int file = 1; file <= 5; ++file)
        WriteBytes(hd / (std::to_string(topic) + "_" + std::to_string(file) + ".dat"),
                   ScrambledTaskFile(TaskLines(file)));
}

// The maps of `topic` under cd/bmp/mapy and the photos under cd/bmp/foto.
// `bmpFolder` is the media root's picture folder as it is spelt on disk.
inline void WriteMedia(const std::filesystem::path& cd, int topic,
                       const std::string& bmpFolder = "BMP") {
    const std::filesystem::path maps = cd / bmpFolder / "mapy";
    const std::string t = std::to_string(topic) + "_";
    WriteBytes(maps / (t + "1.bmp"), testbmp::Bmp24(640, 480, [](int x, int y) {
                   for (const Point& p : kPoints)
                       if (std::abs(x - p.x) <= 2 && std::abs(y - p.y) <= 2) return kPointColour;
                   return kPointMapColour;
               }));
    WriteBytes(maps / (t + "2.bmp"), testbmp::Bmp24(640, 480, [](int x, int y) {
                   for (const Area& a : kAreas)
                       if (InRect(a.rect, x, y)) return a.colour;
                   return InRect(kRedIsland, x, y) ? kRed : clWhite;
               }));
    WriteBytes(maps / (t + "3.bmp"), testbmp::Bmp24(640, 480, [](int x, int y) {
                   for (const Outline& o : kOutlines)
                       if (InOutline(o.points, x, y)) return kOutlineAreaColour;
                   return kOutlineMapColour;
               }));
    WriteBytes(maps / (t + "4_e.bmp"), testbmp::Bmp24(640, 480, kEmptyMapColour));
    WriteBytes(maps / (t + "4_f.bmp"), testbmp::Bmp24(640, 480, [](int x, int y) {
                   for (int i = 0; i < 5; ++i)
                       if (InRect(ObjectRect(i), x, y)) return kObjectColour;
                   return kEmptyMapColour;
               }));
    const std::filesystem::path photos = cd / bmpFolder / "foto";
    for (const Photo& p : kPhotos) {
        if (std::string(p.file).ends_with(".bmp")) {
            WriteBytes(photos / p.file, testbmp::Bmp24(p.width, p.height, [&p](int x, int) {
                           return x < p.width / 2 ? p.colour : kPhotoRight;
                       }));
        } else {
            WriteJpeg(photos / p.file, p.width, p.height, p.colour);
        }
    }
}

// Tasks of the topic: 6 + 5 + 3 + 5 + 3.
inline constexpr int kTaskCount = 22;

// The pictures every picture tasks screen and task window names (besides the
// frame's), under the media root, as tiny flat BMPs: `write(path, w, h)`.
template <class WriteFn> void WriteWindowPictures(WriteFn write) {
    write("BMP\\4bck.bmp", 640, 480);
    write("bmp\\bck_blue.bmp", 63, 17);
    write("bmp\\foto.bmp", 640, 480);
    write("bmp\\mapy\\flag_t.bmp", 25, 25);
    write("bmp\\mapy\\flag_f.bmp", 25, 25);
}

} // namespace picfix
