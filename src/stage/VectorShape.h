// Immutable vector art: the shapes that content places on timelines.
// One value is shared by every instance of a symbol. Drawing (media/),
// bounds and shape point tests all read the same flattened outline, so the
// three always agree.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "stage/Geometry.h"

namespace tally::stage {

struct PathSegment {
    enum class Kind : std::uint8_t { MoveTo, LineTo, QuadTo, CubicTo, ArcTo, Close };
    Kind kind = Kind::MoveTo;
    // MoveTo/LineTo: p[0]. QuadTo: control p[0], end p[1].
    // CubicTo: controls p[0], p[1], end p[2].
    // ArcTo: centre p[0], radii (p[1].x, p[1].y), start and sweep angles in
    //        degrees (p[2].x, p[2].y), measured clockwise from +x; the arc
    //        starts with a line from the current point to its first point.
    Point p[3] = {};
};

struct GradientStop {
    double offset = 0;      // 0..1
    std::uint32_t rgb = 0;  // 0xRRGGBB
    double alpha = 1;
};

struct Paint {
    enum class Kind : std::uint8_t { None, Solid, Linear, Radial };
    Kind kind = Kind::None;
    std::uint32_t rgb = 0;
    double alpha = 1;
    // Linear: from p0 to p1. Radial: centre p0, radius r, focal point p1.
    Point p0, p1;
    double r = 0;
    std::vector<GradientStop> stops;
    bool isNone() const { return kind == Kind::None; }
};

struct Stroke {
    Paint paint;  // None: no stroke
    double width = 1;
    enum class Cap : std::uint8_t { Butt, Round, Square } cap = Cap::Round;
    enum class Join : std::uint8_t { Miter, Round, Bevel } join = Join::Round;
    double miterLimit = 4;
};

struct VectorPath {
    std::vector<PathSegment> segments;
    Paint fill;
    bool evenOdd = false;
    Stroke stroke;
    double opacity = 1;
};

// A polyline approximation of one subpath.
struct Polyline {
    std::vector<Point> points;
    bool closed = false;
};

class VectorShape {
public:
    explicit VectorShape(std::vector<VectorPath> paths);

    const std::vector<VectorPath>& paths() const { return paths_; }
    // Outline of each path, flattened once with curves split finely enough
    // for hit tests at stage scale.
    const std::vector<std::vector<Polyline>>& flattened() const { return flat_; }
    // Box of everything drawn, strokes included (half the width outside).
    const Rect& bounds() const { return bounds_; }
    // Whether the point lies on a drawn part: inside a fill (by its fill
    // rule) or within half a stroke width of a stroked outline.
    bool containsPoint(Point p) const;
    // Whether the shape paints one part only (one fill or one stroke), so that
    // at an opacity below 1 it looks the same painted directly as through a
    // group (nothing of it overlaps itself).
    bool drawsOnce() const;

private:
    std::vector<VectorPath> paths_;
    std::vector<std::vector<Polyline>> flat_;
    Rect bounds_;
};

using VectorShapePtr = std::shared_ptr<const VectorShape>;

// Flattens a path's segments into polylines (arcs and curves split into
// short chords). Exposed for the renderer's and the importer's tests.
std::vector<Polyline> flattenPath(const std::vector<PathSegment>& segments, double tolerance = 0.25);

// Geometry helpers shared by shapes and drawing nodes.
bool pointInPolygons(const std::vector<Polyline>& polys, Point p, bool evenOdd);
double distanceToPolyline(const Polyline& line, Point p);

}  // namespace tally::stage
