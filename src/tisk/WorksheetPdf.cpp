#include "WorksheetPdf.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include "Exception.h"

namespace tisk {

namespace {

// A4 in points, and the frame the text stays inside.
constexpr double kPageWidth = 595.28;
constexpr double kPageHeight = 841.89;
constexpr double kLeft = 56;
constexpr double kRight = kPageWidth - 56;
constexpr double kTop = 50;
constexpr double kBottom = kPageHeight - 62; // the footer sits below
constexpr double kWidth = kRight - kLeft;

constexpr const char* kFont = "Liberation Sans,DejaVu Sans,sans-serif";

struct Style {
    double size = 11;
    bool bold = false;
    bool italic = false;
    double grey = 0; // 0 black … 1 white
};

const Style kBody{11.5};
const Style kQuestion{11.5, true};
const Style kSmall{9, false, false, 0.35};
const Style kNote{10.5, false, true, 0.2};

using LayoutPtr = std::unique_ptr<PangoLayout, decltype(&g_object_unref)>;

class Page {
  public:
    Page(cairo_t* cr, PangoContext* context, const Worksheet& sheet)
        : cr_(cr), context_(context), sheet_(sheet) {}

    // A paragraph of `text` wrapped to `width`; words are never hyphenated and a
    // word longer than the width breaks between letters rather than overflow.
    LayoutPtr Text(const std::string& text, const Style& style, double width,
                   PangoAlignment align = PANGO_ALIGN_LEFT) const {
        LayoutPtr layout(pango_layout_new(context_), g_object_unref);
        PangoFontDescription* font = pango_font_description_from_string(kFont);
        pango_font_description_set_size(font, static_cast<int>(style.size * PANGO_SCALE));
        pango_font_description_set_weight(font,
                                          style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(font,
                                         style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_layout_set_font_description(layout.get(), font);
        pango_font_description_free(font);
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs, pango_attr_insert_hyphens_new(FALSE));
        pango_layout_set_attributes(layout.get(), attrs);
        pango_attr_list_unref(attrs);
        pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout.get(), align);
        pango_layout_set_text(layout.get(), text.c_str(), -1);
        return layout;
    }

    static double Height(const LayoutPtr& layout) {
        int w = 0, h = 0;
        pango_layout_get_size(layout.get(), &w, &h);
        return static_cast<double>(h) / PANGO_SCALE;
    }
    static double Width(const LayoutPtr& layout) {
        PangoRectangle ink{}, logical{};
        pango_layout_get_extents(layout.get(), &ink, &logical);
        return static_cast<double>(logical.width) / PANGO_SCALE;
    }
    // The middle of the first line, from the layout's top: where a box or a dot
    // beside that line belongs.
    static double FirstLineMiddle(const LayoutPtr& layout) {
        PangoLayoutIter* iter = pango_layout_get_iter(layout.get());
        PangoRectangle logical{};
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        pango_layout_iter_free(iter);
        return (logical.y + logical.height / 2.0) / PANGO_SCALE;
    }

    void Draw(const LayoutPtr& layout, double x, double y, const Style& style) const {
        cairo_set_source_rgb(cr_, style.grey, style.grey, style.grey);
        cairo_move_to(cr_, x, y);
        pango_cairo_show_layout(cr_, layout.get());
    }

    void Box(double x, double middle, double side = 9.5) const {
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_set_line_width(cr_, 0.8);
        cairo_rectangle(cr_, x, middle - side / 2, side, side);
        cairo_stroke(cr_);
    }
    void Dot(double x, double middle) const {
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_arc(cr_, x, middle, 2.6, 0, 2 * G_PI);
        cairo_fill(cr_);
    }
    void Line(double x1, double y, double x2, double width = 0.6, double grey = 0) const {
        cairo_set_source_rgb(cr_, grey, grey, grey);
        cairo_set_line_width(cr_, width);
        cairo_move_to(cr_, x1, y);
        cairo_line_to(cr_, x2, y);
        cairo_stroke(cr_);
    }

    // Room for a block of `height` points: a new page when it would not fit, so
    // no item is ever split. Returns the top of the block.
    double Reserve(double height) {
        if (y_ + height > kBottom && y_ > PageTop()) NewPage(continuation_);
        const double top = y_;
        y_ += height;
        return top;
    }
    void Skip(double height) { y_ += height; }
    double Y() const { return y_; }

    // Ends the current page and starts the next; a continued part repeats a
    // short heading so loose pages still say what they belong to.
    void NewPage(const std::string& heading) {
        Footer();
        cairo_show_page(cr_);
        ++number_;
        y_ = kTop;
        if (!heading.empty()) {
            auto head = Text(heading, kSmall, kWidth);
            Draw(head, kLeft, y_, kSmall);
            y_ += Height(head) + 4;
            Line(kLeft, y_, kRight, 0.5, 0.6);
            y_ += 12;
        }
    }
    void Finish() {
        Footer();
        cairo_show_page(cr_);
    }
    // What a page continued from an earlier one says at its top.
    void SetContinuation(std::string heading) { continuation_ = std::move(heading); }

  private:
    double PageTop() const { return kTop + 40; }
    void Footer() const {
        const double y = kPageHeight - 44;
        Line(kLeft, y, kRight, 0.5, 0.6);
        auto left =
            Text(std::string(kProgramTitle) + " · " + sheet_.TopicTitle + " · " + sheet_.KindTitle,
                 kSmall, kWidth * 0.8);
        Draw(left, kLeft, y + 5, kSmall);
        auto right = Text("strana " + std::to_string(number_), kSmall, kWidth, PANGO_ALIGN_RIGHT);
        Draw(right, kLeft, y + 5, kSmall);
    }

    cairo_t* cr_;
    PangoContext* context_;
    const Worksheet& sheet_;
    double y_ = kTop;
    int number_ = 1;
    std::string continuation_;
};

std::string Numbered(std::size_t index) {
    return std::to_string(index + 1) + ".";
}

constexpr double kNumberWidth = 24; // "20." with room to breathe
constexpr double kItemGap = 11;

void Heading(Page& page, const Worksheet& sheet, const std::string& title) {
    auto program = page.Text(kProgramTitle, kSmall, kWidth);
    page.Draw(program, kLeft, page.Y(), kSmall);
    page.Skip(Page::Height(program) + 6);

    const Style titleStyle{19, true};
    auto heading = page.Text(title, titleStyle, kWidth);
    page.Draw(heading, kLeft, page.Y(), titleStyle);
    page.Skip(Page::Height(heading) + 1);
    const Style topicStyle{14, false, false, 0.15};
    auto topic = page.Text(sheet.TopicTitle, topicStyle, kWidth);
    page.Draw(topic, kLeft, page.Y(), topicStyle);
    page.Skip(Page::Height(topic) + 14);
}

// Label and a line to write on, with `text` already written on it; a text
// too long for the line is set smaller, down to a size still easy to read,
// and only then wraps.
double Field(Page& page, const std::string& label, const std::string& text, double x, double width,
             double top) {
    auto caption = page.Text(label, kBody, width);
    const double captionWidth = Page::Width(caption) + 6;
    page.Draw(caption, x, top, kBody);
    Style style = kBody;
    auto value = page.Text(text, style, width - captionWidth);
    while (pango_layout_get_line_count(value.get()) > 1 && style.size > 8.5) {
        style.size -= 0.5;
        value = page.Text(text, style, width - captionWidth);
    }
    const double valueTop = top + (Page::Height(caption) - Page::Height(value)) *
                                      (pango_layout_get_line_count(value.get()) > 1 ? 0 : 1);
    page.Draw(value, x + captionWidth, valueTop, style);
    const double bottom = std::max(top + Page::Height(caption), valueTop + Page::Height(value)) + 1;
    page.Line(x + captionWidth, bottom, x + width, 0.6, 0.25);
    return bottom - top;
}

void PupilFields(Page& page, const Worksheet& sheet) {
    double top = page.Y();
    const double nameHeight = Field(page, "Jméno:", sheet.PupilName, kLeft, kWidth * 0.64, top);
    Field(page, "Třída:", "", kLeft + kWidth * 0.70, kWidth * 0.30, top);
    page.Skip(nameHeight + 12);
    top = page.Reserve(26);
    Field(page, "Datum:", sheet.Date, kLeft, kWidth * 0.40, top);
    Field(page, "Body:", "", kLeft + kWidth * 0.46, kWidth * 0.22, top);
    Field(page, "Známka:", "", kLeft + kWidth * 0.74, kWidth * 0.26, top);
    page.Skip(12);
}

void Instructions(Page& page, const Worksheet& sheet) {
    auto text = page.Text(sheet.Instruction, {11.5, true}, kWidth);
    page.Draw(text, kLeft, page.Reserve(Page::Height(text) + 4), {11.5, true});
    if (!sheet.Shortage.empty()) {
        auto note = page.Text(sheet.Shortage, kNote, kWidth);
        page.Draw(note, kLeft, page.Reserve(Page::Height(note) + 2), kNote);
    }
    page.Skip(10);
}

void TestItems(Page& page, const Worksheet& sheet) {
    const double textX = kLeft + kNumberWidth;
    const double textWidth = kWidth - kNumberWidth;
    constexpr double boxSpace = 15;
    for (std::size_t i = 0; i < sheet.Items.size(); ++i) {
        const SheetItem& item = sheet.Items[i];
        auto number = page.Text(Numbered(i), kQuestion, kNumberWidth);
        auto question = page.Text(item.Text, kQuestion, textWidth);
        std::vector<LayoutPtr> choices;
        // Three answers side by side when each fits its third, else one per line.
        const double column = textWidth / 3;
        bool sideBySide = true;
        for (std::size_t c = 0; c < item.Choices.size(); ++c) {
            choices.push_back(
                page.Text(ChoiceLabel(c) + ") " + item.Choices[c], kBody, column - boxSpace - 8));
            if (pango_layout_get_line_count(choices.back().get()) > 1) sideBySide = false;
        }
        if (!sideBySide) {
            choices.clear();
            for (std::size_t c = 0; c < item.Choices.size(); ++c)
                choices.push_back(page.Text(ChoiceLabel(c) + ") " + item.Choices[c], kBody,
                                            textWidth - boxSpace));
        }
        double choicesHeight = 0;
        for (const auto& c : choices)
            choicesHeight = sideBySide ? std::max(choicesHeight, Page::Height(c))
                                       : choicesHeight + Page::Height(c) + 3;
        const double height = Page::Height(question) + 5 + choicesHeight + kItemGap;
        const double top = page.Reserve(height);
        page.Draw(number, kLeft, top, kQuestion);
        page.Draw(question, textX, top, kQuestion);
        double y = top + Page::Height(question) + 5;
        for (std::size_t c = 0; c < choices.size(); ++c) {
            const double x = sideBySide ? textX + column * static_cast<double>(c) : textX;
            page.Box(x, y + Page::FirstLineMiddle(choices[c]));
            page.Draw(choices[c], x + boxSpace, y, kBody);
            if (!sideBySide) y += Page::Height(choices[c]) + 3;
        }
    }
}

void MatchingItems(Page& page, const Worksheet& sheet) {
    // Questions left, answers right, a dot at each inner edge and room between
    // the dots for the joining lines.
    constexpr double gap = 92;
    const double columnWidth = (kWidth - gap) / 2;
    const double leftDot = kLeft + columnWidth;
    const double rightDot = leftDot + gap;
    constexpr double labelWidth = 20;
    for (std::size_t i = 0; i < sheet.Items.size(); ++i) {
        auto number = page.Text(Numbered(i), kBody, kNumberWidth);
        auto question = page.Text(sheet.Items[i].Text, kBody, columnWidth - kNumberWidth - 10);
        auto label = page.Text(ColumnLabel(i), kQuestion, labelWidth);
        auto answer = page.Text(sheet.Column.at(i), kBody, columnWidth - 10 - labelWidth);
        const double rowHeight =
            std::max({Page::Height(question), Page::Height(answer), 14.0}) + 14;
        const double top = page.Reserve(rowHeight);
        page.Draw(number, kLeft, top, kBody);
        page.Draw(question, kLeft + kNumberWidth, top, kBody);
        page.Dot(leftDot, top + Page::FirstLineMiddle(question));
        page.Dot(rightDot, top + Page::FirstLineMiddle(answer));
        page.Draw(label, rightDot + 10, top, kQuestion);
        page.Draw(answer, rightDot + 10 + labelWidth, top, kBody);
    }
}

void TrueFalseItems(Page& page, const Worksheet& sheet) {
    constexpr double choicesWidth = 104;
    const double textWidth = kWidth - kNumberWidth - choicesWidth - 12;
    const double choicesX = kRight - choicesWidth;
    for (std::size_t i = 0; i < sheet.Items.size(); ++i) {
        auto number = page.Text(Numbered(i), kBody, kNumberWidth);
        auto statement = page.Text(sheet.Items[i].Text, kBody, textWidth);
        auto yes = page.Text("ano", kBody, 40);
        auto no = page.Text("ne", kBody, 40);
        const double top = page.Reserve(std::max(Page::Height(statement), 14.0) + kItemGap);
        page.Draw(number, kLeft, top, kBody);
        page.Draw(statement, kLeft + kNumberWidth, top, kBody);
        const double middle = top + Page::FirstLineMiddle(statement);
        page.Box(choicesX, middle);
        page.Draw(yes, choicesX + 14, top, kBody);
        page.Box(choicesX + 56, middle);
        page.Draw(no, choicesX + 70, top, kBody);
    }
}

void Key(Page& page, const Worksheet& sheet) {
    page.SetContinuation({});
    page.NewPage({});
    Heading(page, sheet, "Řešení: " + sheet.KindTitle);
    auto note = page.Text("Pro učitele: správné odpovědi ve stejném číslování jako na listu žáka.",
                          kNote, kWidth);
    page.Draw(note, kLeft, page.Reserve(Page::Height(note) + 12), kNote);
    page.SetContinuation("Řešení: " + sheet.KindTitle + " · " + sheet.TopicTitle +
                         " (pokračování)");
    for (std::size_t i = 0; i < sheet.Items.size(); ++i) {
        auto number = page.Text(Numbered(i), kQuestion, kNumberWidth);
        const SheetItem& item = sheet.Items[i];
        // The item's own text beside its answer, so the key reads on its own.
        std::string what = item.Text;
        auto text = page.Text(what, kSmall, kWidth * 0.55 - 8);
        auto answer = page.Text(KeyText(sheet, i), kQuestion, kWidth * 0.45 - kNumberWidth);
        const double top = page.Reserve(std::max(Page::Height(text), Page::Height(answer)) + 7);
        page.Draw(number, kLeft, top, kQuestion);
        page.Draw(answer, kLeft + kNumberWidth, top, kQuestion);
        page.Draw(text, kLeft + kWidth * 0.45 + 8, top + 1.5, kSmall);
    }
}

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::vector<unsigned char> RenderPdf(const Worksheet& sheet) {
    std::vector<unsigned char> pdf;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(Append, &pdf, kPageWidth, kPageHeight);
    const std::string title = "Pracovní list: " + sheet.TopicTitle + " – " + sheet.KindTitle;
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, kProgramTitle);
    cairo_t* cr = cairo_create(surface);

    // A font map of our own with points as units; it goes with the document.
    PangoFontMap* fonts = pango_cairo_font_map_new();
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fonts), 72);
    PangoContext* context = pango_font_map_create_context(fonts);
    pango_context_set_language(context, pango_language_from_string("cs"));
    pango_cairo_update_context(cr, context);

    {
        Page page(cr, context, sheet);
        Heading(page, sheet, "Pracovní list: " + sheet.KindTitle);
        PupilFields(page, sheet);
        Instructions(page, sheet);
        page.SetContinuation(sheet.KindTitle + " · " + sheet.TopicTitle + " · " +
                             (sheet.PupilName.empty() ? std::string("(pokračování)")
                                                      : sheet.PupilName + " (pokračování)"));
        switch (sheet.Kind) {
        case SheetKind::Test:
            TestItems(page, sheet);
            break;
        case SheetKind::Matching:
            MatchingItems(page, sheet);
            break;
        case SheetKind::TrueFalse:
            TrueFalseItems(page, sheet);
            break;
        }
        Key(page, sheet);
        page.Finish();
    }

    g_object_unref(context);
    g_object_unref(fonts);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw Exception(std::string("Nelze vytvořit PDF: ") + cairo_status_to_string(status));
    return pdf;
}

} // namespace tisk
