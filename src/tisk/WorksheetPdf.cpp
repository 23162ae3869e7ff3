#include "WorksheetPdf.h"

#include <memory>
#include <string>

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include "Exception.h"
#include "WorksheetLayout.h"

namespace tisk {

namespace {

constexpr const char* kFont = "Liberation Sans,DejaVu Sans,sans-serif";

class PangoBlock final : public TextBlock {
  public:
    PangoBlock(PangoLayout* layout, const TextStyle& style) : layout_(layout), style_(style) {}
    ~PangoBlock() override { g_object_unref(layout_); }
    PangoBlock(const PangoBlock&) = delete;
    PangoBlock& operator=(const PangoBlock&) = delete;

    double Height() const override {
        int w = 0, h = 0;
        pango_layout_get_size(layout_, &w, &h);
        return static_cast<double>(h) / PANGO_SCALE;
    }
    double Width() const override {
        PangoRectangle ink{}, logical{};
        pango_layout_get_extents(layout_, &ink, &logical);
        return static_cast<double>(logical.width) / PANGO_SCALE;
    }
    int Lines() const override { return pango_layout_get_line_count(layout_); }
    double FirstLineMiddle() const override {
        PangoLayoutIter* iter = pango_layout_get_iter(layout_);
        PangoRectangle logical{};
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        pango_layout_iter_free(iter);
        return (logical.y + logical.height / 2.0) / PANGO_SCALE;
    }

    PangoLayout* Layout() const { return layout_; }
    const TextStyle& Style() const { return style_; }

  private:
    PangoLayout* layout_;
    TextStyle style_;
};

class CairoCanvas final : public Canvas {
  public:
    CairoCanvas(cairo_t* cr, PangoContext* context) : cr_(cr), context_(context) {}

    std::unique_ptr<TextBlock> Text(const std::string& text, const TextStyle& style, double width,
                                    TextAlign align) override {
        auto block = std::make_unique<PangoBlock>(pango_layout_new(context_), style);
        PangoLayout* layout = block->Layout();
        PangoFontDescription* font = pango_font_description_from_string(kFont);
        pango_font_description_set_size(font, static_cast<int>(style.size * PANGO_SCALE));
        pango_font_description_set_weight(font,
                                          style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(font,
                                         style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs, pango_attr_insert_hyphens_new(FALSE));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
        pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout, align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                     : PANGO_ALIGN_LEFT);
        pango_layout_set_text(layout, text.c_str(), -1);
        return block;
    }

    void Draw(const TextBlock& block, double x, double y) override {
        const auto& b = static_cast<const PangoBlock&>(block);
        const double grey = b.Style().grey;
        cairo_set_source_rgb(cr_, grey, grey, grey);
        cairo_move_to(cr_, x, y);
        pango_cairo_show_layout(cr_, b.Layout());
    }
    void Box(double x, double top, double side, double lineWidth) override {
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_set_line_width(cr_, lineWidth);
        cairo_rectangle(cr_, x, top, side, side);
        cairo_stroke(cr_);
    }
    void Dot(double x, double y, double radius) override {
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_arc(cr_, x, y, radius, 0, 2 * G_PI);
        cairo_fill(cr_);
    }
    void Line(double x1, double y, double x2, double width, double grey) override {
        cairo_set_source_rgb(cr_, grey, grey, grey);
        cairo_set_line_width(cr_, width);
        cairo_move_to(cr_, x1, y);
        cairo_line_to(cr_, x2, y);
        cairo_stroke(cr_);
    }
    void EndPage() override { cairo_show_page(cr_); }

  private:
    cairo_t* cr_;
    PangoContext* context_;
};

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
        CairoCanvas canvas(cr, context);
        LayOut(sheet, canvas);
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
