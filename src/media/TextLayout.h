// Text laid out by Pango, shared by the renderer and the text measurer so
// that measured bounds and drawn glyphs always agree. Metrics are unhinted,
// so a layout has the same size at every output scale.
#pragma once

#include <pango/pangocairo.h>

#include <iosfwd>
#include <memory>
#include <string>

#include "stage/Leaves.h"

namespace tally::media {

struct GObjectUnref {
    void operator()(void* p) const { g_object_unref(p); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectUnref>;

// Lays `text` out in `style`: one line per '\n', wrapped and aligned inside
// `boxWidth` when it is positive. The layout's origin is the field's top left.
LayoutPtr layoutText(const std::string& text, const stage::TextStyle& style, double boxWidth);

// Ink box of a layout in its own coordinates (pixels at scale 1).
stage::Rect inkRect(PangoLayout* layout);

// Lets go of the fonts no layout uses any more: Pango's font cache (the
// fonts it keeps for later layouts) and the scaled fonts Cairo keeps after
// their last use, with their glyph images and open font files. Later
// layouts open what they need again.
void releaseFontCaches();

// Measures text with the same layouts that the renderer draws.
class PangoTextMeasurer : public stage::TextMeasurer {
public:
    stage::Rect measure(const std::string& text, const stage::TextStyle& style) const override;
};

// Whether a font family of that name (any case) is installed.
bool fontInstalled(const std::string& family);
// Looks for the course's font (the default text style's) the first time it
// is called, and when it is missing says so on `err`, naming the package
// to install. Later calls only answer whether it was missing. The hosts
// call it once they run (the windowed one after its display opened, so a
// start without a display says only that).
bool reportMissingCourseFont(std::ostream& err);

// Installs a PangoTextMeasurer as the stage's text measurer. Hosts call it
// once at start, before content is loaded.
void installTextMeasurer();

}  // namespace tally::media
