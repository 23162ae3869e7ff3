#pragma once
// Mask fixes: drawing on the hidden hit-test mask of a coloured-map task (never
// on the map shown), e.g. white lines that cut an area in two where the map's
// colours alone would join what the task treats as separate. The installation
// carries them as a small text table, "masky.dat" beside the task files:
//
//   <topic> <file> line <width> <colour> <x1> <y1> <x2> <y2>
//   <topic> <file> polygon <fill> <outline> <x1> <y1> <x2> <y2> <x3> <y3> [...]
//
// A colour is "R,G,B" or "@X,Y", the mask's pixel at (X, Y) before any drawing
// of that topic and file. Lines starting with ";" and blank lines are comments.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PictureTaskLogic.h"

inline constexpr const char* kMaskFixFile = "masky.dat";

struct TMaskColour {
    bool FromMask = false; // the mask's pixel at (X, Y) before the drawing
    int X = 0, Y = 0;
    int R = 0, G = 0, B = 0;
    bool operator==(const TMaskColour&) const = default;
};

struct TMaskDrawing {
    enum class TShape { Line, Polygon };
    TShape Shape = TShape::Line;
    int PenWidth = 1;
    TMaskColour Pen;   // line colour, or the polygon's 1-pixel outline
    TMaskColour Brush; // polygon fill
    std::vector<TOutlinePoint> Points;
};

class TMaskFixTable {
  public:
    // Reads the table; a malformed line is left out and described in `errors`.
    static TMaskFixTable Parse(std::string_view text, std::vector<std::string>* errors = nullptr);
    // Reads HdPath + "masky.dat"; a missing file is an empty table.
    static TMaskFixTable Load(const std::string& hdPath);

    // The drawings of a topic and file in table order (empty when none).
    const std::vector<TMaskDrawing>& For(int topicNo, int fileNo) const;
    bool Empty() const { return fixes_.empty(); }

  private:
    std::map<std::pair<int, int>, std::vector<TMaskDrawing>> fixes_;
};
