// Text laid out by Pango, shared by the renderer and the text measurer so
// that measured bounds and drawn glyphs always agree. Metrics are unhinted,
// so a layout has the same size at every output scale.
#pragma once

#include <pango/pangocairo.h>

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

// Measures text with the same layouts that the renderer draws.
class PangoTextMeasurer : public stage::TextMeasurer {
public:
    stage::Rect measure(const std::string& text, const stage::TextStyle& style) const override;
};

// Installs a PangoTextMeasurer as the stage's text measurer. Hosts call it
// once at start, before content is loaded.
void installTextMeasurer();

}  // namespace tally::media
