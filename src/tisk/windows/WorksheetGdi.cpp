#include "WorksheetGdi.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Exception.h"
#include "WorksheetLayout.h"

namespace tisk {

namespace {

// A face every Windows has, with the Czech letters.
constexpr const wchar_t* kFace = L"Arial";

COLORREF Grey(double grey) {
    const auto v = static_cast<BYTE>(std::lround(std::clamp(grey, 0.0, 1.0) * 255));
    return RGB(v, v, v);
}

class GdiBlock final : public TextBlock {
  public:
    GdiBlock(HFONT font, TextStyle style, double width, TextAlign align, double lineHeight)
        : font_(font), style_(style), width_(width), align_(align), lineHeight_(lineHeight) {}

    double Height() const override { return lineHeight_ * static_cast<double>(lines_.size()); }
    double Width() const override {
        double widest = 0;
        for (const auto& line : lines_)
            widest = std::max(widest, line.width);
        return widest;
    }
    int Lines() const override { return static_cast<int>(lines_.size()); }
    double FirstLineMiddle() const override { return lineHeight_ / 2; }

    struct Line {
        std::wstring text;
        double width; // points
    };
    std::vector<Line> lines_;
    HFONT font_;
    TextStyle style_;
    double width_;
    TextAlign align_;
    double lineHeight_;
};

class GdiCanvas final : public Canvas {
  public:
    GdiCanvas(const GdiDevice& device, GdiPages& pages) : device_(device), pages_(pages) {
        ::SetBkMode(device_.dc, TRANSPARENT);
        ::SetTextAlign(device_.dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    }
    ~GdiCanvas() override {
        for (auto& [key, font] : fonts_)
            ::DeleteObject(font);
    }
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    std::unique_ptr<TextBlock> Text(const std::string& text, const TextStyle& style, double width,
                                    TextAlign align) override {
        HFONT font = Font(style);
        ::SelectObject(device_.dc, font);
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(device_.dc, &metrics);
        auto block = std::make_unique<GdiBlock>(
            font, style, width, align,
            Points(metrics.tmHeight + metrics.tmExternalLeading, device_.dotsPerInchY));
        for (std::wstring& line : WrapText(win32::Wide(text), width,
                                           [this](const std::wstring& t) { return Measure(t); }))
            block->lines_.push_back({line, Measure(line)});
        return block;
    }

    void Draw(const TextBlock& block, double x, double y) override {
        Begin();
        const auto& b = static_cast<const GdiBlock&>(block);
        ::SelectObject(device_.dc, b.font_);
        ::SetTextColor(device_.dc, Grey(b.style_.grey));
        double top = y;
        for (const auto& line : b.lines_) {
            const double left = b.align_ == TextAlign::Right ? x + b.width_ - line.width : x;
            ::TextOutW(device_.dc, X(left), Y(top), line.text.data(),
                       static_cast<int>(line.text.size()));
            top += b.lineHeight_;
        }
    }
    void Box(double x, double top, double side, double lineWidth) override {
        Begin();
        HPEN pen = Pen(lineWidth, 0);
        HGDIOBJ oldPen = ::SelectObject(device_.dc, pen);
        HGDIOBJ oldBrush = ::SelectObject(device_.dc, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(device_.dc, X(x), Y(top), X(x + side), Y(top + side));
        ::SelectObject(device_.dc, oldBrush);
        ::SelectObject(device_.dc, oldPen);
        ::DeleteObject(pen);
    }
    void Dot(double x, double y, double radius) override {
        Begin();
        HGDIOBJ oldPen = ::SelectObject(device_.dc, ::GetStockObject(NULL_PEN));
        HGDIOBJ oldBrush = ::SelectObject(device_.dc, ::GetStockObject(BLACK_BRUSH));
        ::Ellipse(device_.dc, X(x - radius), Y(y - radius), X(x + radius) + 1, Y(y + radius) + 1);
        ::SelectObject(device_.dc, oldBrush);
        ::SelectObject(device_.dc, oldPen);
    }
    void Line(double x1, double y, double x2, double width, double grey) override {
        Begin();
        HPEN pen = Pen(width, grey);
        HGDIOBJ old = ::SelectObject(device_.dc, pen);
        ::MoveToEx(device_.dc, X(x1), Y(y), nullptr);
        ::LineTo(device_.dc, X(x2), Y(y));
        ::SelectObject(device_.dc, old);
        ::DeleteObject(pen);
    }
    void EndPage() override {
        Begin(); // an empty page is still a page
        if (!pages_.EndPage()) throw Exception("tiskárna nepřijala stránku");
        open_ = false;
    }

  private:
    static double Points(double dots, double dpi) { return dots * 72.0 / dpi; }
    int X(double points) const {
        return static_cast<int>(std::lround(points * device_.dotsPerInchX / 72 - device_.offsetX));
    }
    int Y(double points) const {
        return static_cast<int>(std::lround(points * device_.dotsPerInchY / 72 - device_.offsetY));
    }

    void Begin() {
        if (open_) return;
        if (!pages_.StartPage()) throw Exception("tiskárna nepřijala stránku");
        open_ = true;
        // Some drivers reset the device's state with each page.
        ::SetBkMode(device_.dc, TRANSPARENT);
        ::SetTextAlign(device_.dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    }

    HFONT Font(const TextStyle& style) {
        const int height = -static_cast<int>(std::lround(style.size * device_.dotsPerInchY / 72));
        const auto key = std::make_tuple(height, style.bold, style.italic);
        if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
        HFONT font =
            ::CreateFontW(height, 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL,
                          style.italic ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, kFace);
        if (!font) throw Exception("písmo pro pracovní list nelze vytvořit");
        fonts_.emplace(key, font);
        return font;
    }
    HPEN Pen(double width, double grey) const {
        const int dots =
            std::max(1, static_cast<int>(std::lround(width * device_.dotsPerInchX / 72)));
        return ::CreatePen(PS_SOLID, dots, Grey(grey));
    }

    double Measure(const std::wstring& text) const {
        SIZE size{};
        ::GetTextExtentPoint32W(device_.dc, text.data(), static_cast<int>(text.size()), &size);
        return Points(size.cx, device_.dotsPerInchX);
    }

    const GdiDevice& device_;
    GdiPages& pages_;
    bool open_ = false;
    HGDIOBJ originalFont_ = nullptr;
    std::map<std::tuple<int, bool, bool>, HFONT> fonts_;
};

} // namespace

std::vector<std::wstring> WrapText(const std::wstring& text, double width,
                                   const std::function<double(const std::wstring&)>& measure) {
    std::vector<std::wstring> lines;
    // A line ended by a break loses the blanks before it, as a typesetter's
    // does; blanks inside a line and at the very end stay.
    auto breakAfter = [&](std::wstring line) {
        while (!line.empty() && line.back() == L' ')
            line.pop_back();
        lines.push_back(std::move(line));
    };
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(text.find(L'\n', start), text.size());
        const std::wstring paragraph = text.substr(start, end - start);
        std::wstring line;
        bool begun = false;
        // n blanks part n + 1 words, some of them empty.
        std::vector<std::wstring> words;
        for (std::size_t i = 0;;) {
            const std::size_t next = std::min(paragraph.find(L' ', i), paragraph.size());
            words.push_back(paragraph.substr(i, next - i));
            if (next == paragraph.size()) break;
            i = next + 1;
        }
        for (std::wstring& word : words) {
            if (begun) {
                std::wstring joined = line + L' ' + word;
                if (word.empty() || measure(joined) <= width) {
                    line = std::move(joined);
                    continue;
                }
                breakAfter(std::move(line));
            }
            // The word starts a line, broken between letters while it is wider.
            while (word.size() > 1 && measure(word) > width) {
                std::size_t fit = 1;
                while (fit < word.size() && measure(word.substr(0, fit + 1)) <= width)
                    ++fit;
                // Never inside a surrogate pair: one unit less, or the whole pair.
                if (fit < word.size() && IS_LOW_SURROGATE(word[fit])) fit = fit > 1 ? fit - 1 : 2;
                if (fit >= word.size()) break;
                lines.push_back(word.substr(0, fit));
                word.erase(0, fit);
            }
            line = std::move(word);
            begun = true;
        }
        lines.push_back(std::move(line));
        if (end >= text.size()) break;
        start = end + 1;
    }
    return lines;
}

GdiDevice PrinterDevice(HDC dc) {
    GdiDevice device;
    device.dc = dc;
    device.dotsPerInchX = ::GetDeviceCaps(dc, LOGPIXELSX);
    device.dotsPerInchY = ::GetDeviceCaps(dc, LOGPIXELSY);
    device.offsetX = ::GetDeviceCaps(dc, PHYSICALOFFSETX);
    device.offsetY = ::GetDeviceCaps(dc, PHYSICALOFFSETY);
    if (device.dotsPerInchX <= 0 || device.dotsPerInchY <= 0)
        throw Exception("tiskárna neudává své rozlišení");
    return device;
}

void RenderGdi(const Worksheet& sheet, const GdiDevice& device, GdiPages& pages) {
    GdiCanvas canvas(device, pages);
    LayOut(sheet, canvas);
}

} // namespace tisk
