#include "media/TextLayout.h"

#include <pango/pangofc-fontmap.h>

#include <iostream>
#include <string>

namespace tally::media {
namespace {

// One context for the program (Pango font maps are per thread; everything
// here runs on the main thread).
PangoContext* sharedContext() {
    static PangoContext* context = [] {
        PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(c, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(c, 96);
        return c;
    }();
    return context;
}

PangoAlignment alignmentOf(stage::TextStyle::Align a) {
    switch (a) {
        case stage::TextStyle::Align::Center:
            return PANGO_ALIGN_CENTER;
        case stage::TextStyle::Align::Right:
            return PANGO_ALIGN_RIGHT;
        case stage::TextStyle::Align::Left:
            break;
    }
    return PANGO_ALIGN_LEFT;
}

// Whether a line of the wrapped layout holds a single character (trailing
// spaces aside), as "十个一是一" over a lone "十".
bool hasLoneCharacter(PangoLayout* layout) {
    if (pango_layout_get_line_count(layout) < 2) return false;
    const char* text = pango_layout_get_text(layout);
    for (GSList* l = pango_layout_get_lines_readonly(layout); l != nullptr; l = l->next) {
        auto* line = static_cast<PangoLayoutLine*>(l->data);
        const char* start = text + line->start_index;
        const char* end = start + line->length;
        while (end > start && (end[-1] == ' ' || end[-1] == '\n')) --end;
        if (g_utf8_strlen(start, end - start) == 1) return true;
    }
    return false;
}

// A wrapped text with a lone character on a line is broken more evenly: the
// narrowest width that keeps its number of lines gives the break points,
// which go into the text as line ends, so that the box (and with it the
// alignment) stays as wide as it was.
void balanceLines(PangoLayout* layout, double boxWidth) {
    if (!hasLoneCharacter(layout)) return;
    const std::string original = pango_layout_get_text(layout);
    const int lines = pango_layout_get_line_count(layout);
    int low = int(boxWidth * PANGO_SCALE) / lines, high = int(boxWidth * PANGO_SCALE);
    while (high - low > PANGO_SCALE) {
        const int mid = (low + high) / 2;
        pango_layout_set_width(layout, mid);
        (pango_layout_get_line_count(layout) > lines ? low : high) = mid;
    }
    pango_layout_set_width(layout, high);
    std::string broken;
    const char* text = original.c_str();
    for (GSList* l = pango_layout_get_lines_readonly(layout); l != nullptr; l = l->next) {
        auto* line = static_cast<PangoLayoutLine*>(l->data);
        std::string part(text + line->start_index, size_t(line->length));
        if (!broken.empty() && broken.back() != '\n') broken += '\n';
        broken += part;
    }
    pango_layout_set_width(layout, int(boxWidth * PANGO_SCALE));
    pango_layout_set_text(layout, broken.data(), int(broken.size()));
    // Balancing must never make it worse: back to the plain wrap if so.
    if (hasLoneCharacter(layout) || pango_layout_get_line_count(layout) != lines)
        pango_layout_set_text(layout, original.data(), int(original.size()));
}

}  // namespace

LayoutPtr layoutText(const std::string& text, const stage::TextStyle& style, double boxWidth) {
    LayoutPtr layout(pango_layout_new(sharedContext()));
    PangoFontDescription* font = pango_font_description_from_string(style.font.c_str());
    if (style.size > 0) pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);
    if (boxWidth > 0) {
        pango_layout_set_width(layout.get(), int(boxWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(layout.get(), alignmentOf(style.align));
    if (g_utf8_validate(text.data(), gssize(text.size()), nullptr)) {
        pango_layout_set_text(layout.get(), text.data(), int(text.size()));
    } else {
        // Content text that is not UTF-8 is drawn with replacement marks, never refused.
        gchar* valid = g_utf8_make_valid(text.data(), gssize(text.size()));
        pango_layout_set_text(layout.get(), valid, -1);
        g_free(valid);
    }
    if (boxWidth > 0) balanceLines(layout.get(), boxWidth);
    return layout;
}

stage::Rect inkRect(PangoLayout* layout) {
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    const double k = 1.0 / PANGO_SCALE;
    return {ink.x * k, ink.y * k, ink.width * k, ink.height * k};
}

void releaseFontCaches() {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_cache_clear(PANGO_FC_FONT_MAP(map));
    // Cairo keeps the last 256 scaled fonts that went out of use, each with
    // its glyph images and, through its font face, the open font file; it
    // drops the oldest only when another one goes out of use. Scaled fonts
    // of an empty user font, made and dropped, push them out; a font pushed
    // out can let go of one more (the one it was made from), so twice.
    // What stays is 256 small fonts with no glyphs.
    constexpr int kKeptScaledFonts = 256;
    cairo_font_face_t* face = cairo_user_font_face_create();
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    for (int i = 1; i <= 2 * kKeptScaledFonts; ++i) {
        cairo_matrix_t size;
        cairo_matrix_init_scale(&size, i, i);
        cairo_scaled_font_destroy(cairo_scaled_font_create(face, &size, &identity, options));
    }
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(face);
}

stage::Rect PangoTextMeasurer::measure(const std::string& text, const stage::TextStyle& style) const {
    if (text.empty()) return {};
    return inkRect(layoutText(text, style, 0).get());
}

bool fontInstalled(const std::string& family) {
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i)
        found = g_ascii_strcasecmp(pango_font_family_get_name(families[i]), family.c_str()) == 0;
    g_free(families);
    return found;
}

bool reportMissingCourseFont(std::ostream& err) {
    static const bool missing = [&err] {
        const std::string family = stage::TextStyle{}.font;
        if (fontInstalled(family)) return false;
        // Pango would draw every Chinese caption with whatever font it finds,
        // most often as empty boxes.
        err << "tally: the course's font \"" << family
            << "\" is not installed, so captions may show as boxes; install the package fonts-noto-cjk"
            << std::endl;
        return true;
    }();
    return missing;
}

void installTextMeasurer() {
    stage::setTextMeasurer(std::make_shared<PangoTextMeasurer>());
}

}  // namespace tally::media
