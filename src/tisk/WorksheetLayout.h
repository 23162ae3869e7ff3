#pragma once
// The worksheet laid out on A4, in points: the sheet for the pupil, then the
// answer key for the teacher starting on a page of its own. The layout is the
// same whatever draws it (a PDF, a printer); the drawing surface measures and
// draws the text, boxes and lines.
#include <memory>
#include <string>

#include "Worksheet.h"

namespace tisk {

inline constexpr double kPageWidth = 595.28; // A4
inline constexpr double kPageHeight = 841.89;

struct TextStyle {
    double size = 11; // points
    bool bold = false;
    bool italic = false;
    double grey = 0; // 0 black … 1 white
};

enum class TextAlign { Left, Right };

// A paragraph set in one style for one width: words are never hyphenated and a
// word longer than the width breaks between letters rather than overflow.
class TextBlock {
  public:
    virtual ~TextBlock() = default;
    virtual double Height() const = 0;
    virtual double Width() const = 0; // of the widest line
    virtual int Lines() const = 0;
    // The middle of the first line, from the block's top: where a box or a dot
    // beside that line belongs.
    virtual double FirstLineMiddle() const = 0;
};

class Canvas {
  public:
    virtual ~Canvas() = default;
    virtual std::unique_ptr<TextBlock> Text(const std::string& text, const TextStyle& style,
                                            double width, TextAlign align) = 0;
    // `block` was made by this canvas; (x, y) is its top left corner.
    virtual void Draw(const TextBlock& block, double x, double y) = 0;
    virtual void Box(double x, double top, double side, double lineWidth) = 0;
    virtual void Dot(double x, double y, double radius) = 0;
    virtual void Line(double x1, double y, double x2, double width, double grey) = 0;
    // The page is done; whatever is drawn next goes on a new one.
    virtual void EndPage() = 0;
};

// Draws the whole worksheet, every page ended.
void LayOut(const Worksheet& sheet, Canvas& canvas);

} // namespace tisk
