// Path geometry of SVG art: path data ("d") and the outlines of the basic
// shapes, as stage path segments in the element's user space. Elliptical
// arcs become cubic curves, so any affine transform applies to them exactly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "stage/VectorShape.h"

namespace tally::build::svg {

using Segments = std::vector<stage::PathSegment>;

struct PathDataResult {
    Segments segments;
    std::string error;  // "" when the whole text was read
};

// Every command of path data, absolute and relative: M L H V C S Q T A Z.
PathDataResult parsePathData(std::string_view d);

// Appends the SVG arc from `from` to `to` as cubics (a line when a radius is
// zero, nothing when the ends coincide).
void appendArc(Segments& out, stage::Point from, double rx, double ry, double xAxisRotationDeg, bool largeArc,
               bool sweep, stage::Point to);
// A closed ellipse, starting at its rightmost point and running clockwise on
// screen, as SVG's circle and ellipse do.
void appendEllipse(Segments& out, double cx, double cy, double rx, double ry);
// A rectangle with optional rounded corners (radii already clamped).
void appendRect(Segments& out, double x, double y, double w, double h, double rx, double ry);

}  // namespace tally::build::svg
