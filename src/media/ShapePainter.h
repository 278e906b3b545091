// Draws content vector shapes with Cairo from the same path segments that
// the stage flattens for bounds and hit tests.
#pragma once

#include <optional>

#include <cairo.h>

#include <vector>

#include "stage/VectorShape.h"

namespace tally::media {

// Appends the segments to the current Cairo path, in user coordinates.
void appendPath(cairo_t* cr, const std::vector<stage::PathSegment>& segments);

// Fills and strokes every path of the shape in user coordinates, each paint
// times `opacity`.
void drawShape(cairo_t* cr, const stage::VectorShape& shape, double opacity);

// The rectangle (in the shape's own coordinates) that the shape's first
// path paints fully opaque, when that path is an axis-aligned rectangle
// filled with opaque paint: what lies under it cannot show there.
std::optional<stage::Rect> opaqueRect(const stage::VectorShape& shape);

}  // namespace tally::media
