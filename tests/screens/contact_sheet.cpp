// Makes one contact sheet per activity kind from the module screenshots
// that shoot_modules.sh saved (lesson<N>_<kind>_v<variant>.png): every
// lesson's module of the kind, in lesson order, scaled down on a grid and
// labelled with its lesson and variant, so that a reviewer sees all the
// lessons of a kind at once.
//
//   tally-contact-sheet SHOTS_DIR OUT_DIR
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Seven columns make a sheet 12 + 7 * (256 + 12) = 1888 pixels wide.
constexpr int kColumns = 7;
constexpr int kThumbW = 256, kThumbH = 192;
constexpr int kGap = 12, kLabelH = 26, kHeaderH = 44;

struct Shot {
    // Kept as a number so that lesson 10 sorts after lesson 9 and not after lesson 1.
    int lesson;
    std::string variant;
    fs::path file;
};

// Draws one text with its top left corner at (x, y) in the context's current colour, so the caller
// sets the colour first.
void text(cairo_t* cr, const std::string& s, double x, double y, int px, bool bold) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(bold ? "Sans Bold" : "Sans");
    // An absolute size is in device units, here pixels, and does not change with the font
    // resolution. Pango counts in fractions of 1 / PANGO_SCALE.
    pango_font_description_set_absolute_size(font, px * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, s.c_str(), -1);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    // The layout keeps its own copy of the description, so both have to be released.
    pango_font_description_free(font);
    g_object_unref(layout);
}

// Takes the shots by value because it sorts them. The result is false when the sheet cannot be
// written; an unreadable screenshot merely leaves its cell without a picture.
bool writeSheet(const std::string& kind, std::vector<Shot> shots, const fs::path& out) {
    std::sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) { return a.lesson < b.lesson; });
    // Rounds up: 7 shots give 13 / 7 = 1 row, 8 give 14 / 7 = 2.
    const int rows = (static_cast<int>(shots.size()) + kColumns - 1) / kColumns;
    const int width = kGap + kColumns * (kThumbW + kGap);
    const int height = kHeaderH + rows * (kThumbH + kLabelH + kGap) + kGap;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    // A new RGB24 surface is black, so the background is painted first.
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.91);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.15, 0.2, 0.3);
    text(cr, kind + ": " + std::to_string(shots.size()) + " modules", kGap, 10, 22, true);
    for (size_t i = 0; i < shots.size(); ++i) {
        // Fills the grid row by row: shot 9 is in column 2 of row 1, at x = 12 + 2 * 268 = 548 and
        // y = 44 + 230 = 274.
        const double x = kGap + static_cast<double>(i % kColumns) * (kThumbW + kGap);
        const double y = kHeaderH + static_cast<double>(i / kColumns) * (kThumbH + kLabelH + kGap);
        cairo_surface_t* shot = cairo_image_surface_create_from_png(shots[i].file.c_str());
        // On failure cairo returns a surface in an error state and not a null pointer, so the
        // status has to be asked.
        if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS) {
            // Each axis has its own factor, so the picture fills its cell exactly and is stretched
            // unless it is 4:3.
            const double sx = static_cast<double>(kThumbW) / cairo_image_surface_get_width(shot);
            const double sy = static_cast<double>(kThumbH) / cairo_image_surface_get_height(shot);
            // Without save and restore, the shift and scale would also apply to the label and add
            // up from shot to shot.
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, sx, sy);
            cairo_set_source_surface(cr, shot, 0, 0);
            // The filter belongs to the source pattern, so it has to be set after the source.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        } else {
            std::cerr << shots[i].file.string() << ": not a PNG\n";
        }
        cairo_surface_destroy(shot);
        cairo_set_source_rgb(cr, 0.15, 0.2, 0.3);
        text(cr, "lesson " + std::to_string(shots[i].lesson) + " · variant " + shots[i].variant, x,
             y + kThumbH + 4, 15, false);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(sheet, out.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    if (!ok) std::cerr << "cannot write " << out.string() << "\n";
    return ok;
}

}  // namespace

// Exits with 2 on wrong usage, with 1 when no screenshots are found or a sheet fails, and
// otherwise with 0.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tally-contact-sheet SHOTS_DIR OUT_DIR\n";
        return 2;
    }
    const fs::path shotsDir = argv[1], outDir = argv[2];
    const std::regex name(R"(lesson(\d+)_([a-z0-9]+)_v([0-9A-Za-z]+)\.png)");
    // The map is ordered, so kinds are processed alphabetically.
    std::map<std::string, std::vector<Shot>> kinds;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(shotsDir, ec)) {
        std::smatch m;
        // Needs a name of its own because the match results point into this string.
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, m, name)) kinds[m[2]].push_back({std::stoi(m[1]), m[3], entry.path()});
    }
    // With the error code passed in, an unreadable directory does not throw on opening; it ends up
    // here, like one without matching names.
    if (ec || kinds.empty()) {
        std::cerr << "no module screenshots in " << shotsDir.string() << "\n";
        return 1;
    }
    fs::create_directories(outDir, ec);
    int failures = 0;
    // A failed sheet is counted and the remaining kinds are still made.
    for (const auto& [kind, shots] : kinds)
        if (!writeSheet(kind, shots, outDir / (kind + ".png"))) ++failures;
    std::cout << kinds.size() << " contact sheets in " << outDir.string() << "\n";
    return failures == 0 ? 0 : 1;
}
