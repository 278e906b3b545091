/*
 * Turns vector paths into Cairo drawing calls, and separately tells which area a shape is certain
 * to cover. For each visible path, drawShape builds the outline with appendPath, then sets a
 * source and fills, then sets another and strokes the same outline. Colours, line settings and the
 * current path all live in the Cairo context, so each is set just before the call that uses it.
 * The coverage test reads only the shape's data and needs no context.
 */
#include "media/ShapePainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tally::media {
namespace {

using stage::PathSegment;

double radians(double deg) {
    return deg * std::numbers::pi / 180.0;
}

// p[0] is the centre, p[1] the two radii, and p[2] the start angle and signed sweep in degrees.
// With a current point already set, Cairo joins it to the arc's start by a straight line.
void appendArc(cairo_t* cr, const PathSegment& s) {
    const stage::Point c = s.p[0];
    const double rx = s.p[1].x, ry = s.p[1].y;
    const double start = radians(s.p[2].x), end = radians(s.p[2].x + s.p[2].y);
    // Written as a negation so that NaN radii land here too. Scaling by zero would put the context
    // into an error state that stops all later drawing.
    if (!(rx > 0) || !(ry > 0)) {
        cairo_line_to(cr, c.x, c.y);
        return;
    }
    // Angles grow from +x towards +y, which is clockwise on a y-down screen,
    // the same sense as the segment's. Ellipses are circles in a scaled space.
    cairo_matrix_t saved;
    // Cairo transforms points as they are added, so putting the matrix back leaves the arc in
    // place and keeps a later stroke's width from being stretched by the radii.
    cairo_get_matrix(cr, &saved);
    cairo_translate(cr, c.x, c.y);
    cairo_scale(cr, rx, ry);
    // cairo_arc raises an end angle below the start by full turns, so a sweep of -90 from 0 would
    // come out as 270 the other way.
    if (s.p[2].y >= 0) {
        cairo_arc(cr, 0, 0, 1, start, end);
    } else {
        cairo_arc_negative(cr, 0, 0, 1, start, end);
    }
    cairo_set_matrix(cr, &saved);
}

void setColor(cairo_t* cr, std::uint32_t rgb, double alpha) {
    // Red sits in bits 16 to 23 and higher bits are ignored: 0xFF8000 gives 1.0, about 0.5 and 0.
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha);
}

// Sets the paint as the source; false when it draws nothing.
bool setPaint(cairo_t* cr, const stage::Paint& paint, double opacity) {
    using Kind = stage::Paint::Kind;
    switch (paint.kind) {
        case Kind::None:
            return false;
        case Kind::Solid:
            setColor(cr, paint.rgb, paint.alpha * opacity);
            return true;
        case Kind::Linear:
        case Kind::Radial: {
            // A radial gradient runs from the point p1, with radius 0, out to the circle of radius
            // r around p0.
            cairo_pattern_t* pattern =
                paint.kind == Kind::Linear
                    ? cairo_pattern_create_linear(paint.p0.x, paint.p0.y, paint.p1.x, paint.p1.y)
                    : cairo_pattern_create_radial(paint.p1.x, paint.p1.y, 0, paint.p0.x, paint.p0.y, paint.r);
            for (const auto& stop : paint.stops) {
                cairo_pattern_add_color_stop_rgba(pattern, stop.offset, ((stop.rgb >> 16) & 0xFF) / 255.0,
                                                  ((stop.rgb >> 8) & 0xFF) / 255.0, (stop.rgb & 0xFF) / 255.0,
                                                  stop.alpha * opacity);
            }
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
            cairo_set_source(cr, pattern);
            // The context holds its own reference to the pattern, so only the one from creation is
            // dropped here.
            cairo_pattern_destroy(pattern);
            return true;
        }
    }
    return false;
}

cairo_line_cap_t capOf(stage::Stroke::Cap c) {
    switch (c) {
        case stage::Stroke::Cap::Butt:
            return CAIRO_LINE_CAP_BUTT;
        case stage::Stroke::Cap::Square:
            return CAIRO_LINE_CAP_SQUARE;
        // Round shares the final return with any value outside the enum; joinOf works the same
        // way.
        case stage::Stroke::Cap::Round:
            break;
    }
    return CAIRO_LINE_CAP_ROUND;
}

cairo_line_join_t joinOf(stage::Stroke::Join j) {
    switch (j) {
        case stage::Stroke::Join::Miter:
            return CAIRO_LINE_JOIN_MITER;
        case stage::Stroke::Join::Bevel:
            return CAIRO_LINE_JOIN_BEVEL;
        case stage::Stroke::Join::Round:
            break;
    }
    return CAIRO_LINE_JOIN_ROUND;
}

}  // namespace

void appendPath(cairo_t* cr, const std::vector<PathSegment>& segments) {
    using Kind = PathSegment::Kind;
    for (const auto& s : segments) {
        switch (s.kind) {
            case Kind::MoveTo:
                cairo_move_to(cr, s.p[0].x, s.p[0].y);
                break;
            case Kind::LineTo:
                cairo_line_to(cr, s.p[0].x, s.p[0].y);
                break;
            case Kind::QuadTo: {
                double x0 = s.p[0].x, y0 = s.p[0].y;
                // A quadratic needs its start point to be converted. Cairo reports (0, 0) when
                // there is no current point, so the curve then starts at its control point
                // instead.
                if (cairo_has_current_point(cr))
                    cairo_get_current_point(cr, &x0, &y0);
                else
                    cairo_move_to(cr, x0, y0);
                // The quadratic as a cubic with controls two thirds of the way to the control point.
                const stage::Point q = s.p[0], e = s.p[1];
                // From (0, 0) with control (3, 3) and end (6, 0), the cubic's controls are (2, 2)
                // and (4, 2).
                cairo_curve_to(cr, x0 + 2.0 / 3 * (q.x - x0), y0 + 2.0 / 3 * (q.y - y0),
                               e.x + 2.0 / 3 * (q.x - e.x), e.y + 2.0 / 3 * (q.y - e.y), e.x, e.y);
                break;
            }
            case Kind::CubicTo:
                if (!cairo_has_current_point(cr)) cairo_move_to(cr, s.p[0].x, s.p[0].y);
                cairo_curve_to(cr, s.p[0].x, s.p[0].y, s.p[1].x, s.p[1].y, s.p[2].x, s.p[2].y);
                break;
            case Kind::ArcTo:
                appendArc(cr, s);
                break;
            case Kind::Close:
                cairo_close_path(cr);
                break;
        }
    }
}

void drawShape(cairo_t* cr, const stage::VectorShape& shape, double opacity) {
    for (const auto& path : shape.paths()) {
        // The factors multiply: 0.5 for the shape and 0.5 for the path give 0.25, which setPaint
        // then multiplies by the paint's own alpha. Fill and stroke are blended one after the
        // other, so a translucent stroke shows the fill under its inner half.
        const double o = opacity * path.opacity;
        const bool fills = !path.fill.isNone();
        const bool strokes = !path.stroke.paint.isNone() && path.stroke.width > 0;
        if ((!fills && !strokes) || o <= 0) continue;
        cairo_new_path(cr);
        appendPath(cr, path.segments);
        if (fills && setPaint(cr, path.fill, o)) {
            cairo_set_fill_rule(cr, path.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            // Keeps the outline for the stroke, which must come second to lie over the fill's
            // edge.
            cairo_fill_preserve(cr);
        }
        if (strokes && setPaint(cr, path.stroke.paint, o)) {
            cairo_set_line_width(cr, path.stroke.width);
            cairo_set_line_cap(cr, capOf(path.stroke.cap));
            cairo_set_line_join(cr, joinOf(path.stroke.join));
            cairo_set_miter_limit(cr, path.stroke.miterLimit);
            cairo_stroke_preserve(cr);
        }
        // Drops the outline that the preserving calls kept, so the caller's next drawing does not
        // include it.
        cairo_new_path(cr);
    }
}

// Later paths and strokes only paint on top, so they are not examined. The opacity passed to
// drawShape is not known here; the answer holds only when that is at least 1.
std::optional<stage::Rect> opaqueRect(const stage::VectorShape& shape) {
    if (shape.paths().empty()) return std::nullopt;
    const stage::VectorPath& path = shape.paths().front();
    const stage::Paint& fill = path.fill;
    // The check for empty stops is needed because all_of is true for an empty list.
    const bool opaque =
        path.opacity >= 1 &&
        ((fill.kind == stage::Paint::Kind::Solid && fill.alpha >= 1) ||
         ((fill.kind == stage::Paint::Kind::Linear || fill.kind == stage::Paint::Kind::Radial) &&
          !fill.stops.empty() &&
          std::all_of(fill.stops.begin(), fill.stops.end(),
                      [](const stage::GradientStop& s) { return s.alpha >= 1; })));
    if (!opaque) return std::nullopt;
    // One closed run of straight lines through four corners, each line
    // along an axis.
    using Kind = stage::PathSegment::Kind;
    std::vector<stage::Point> corners;
    for (std::size_t i = 0; i < path.segments.size(); ++i) {
        const stage::PathSegment& seg = path.segments[i];
        if (seg.kind == Kind::Close) {
            // Close may only come last. A path without it is accepted too, as filling closes it
            // anyway.
            if (i + 1 != path.segments.size()) return std::nullopt;
            break;
        }
        // MoveTo must be the first segment and no other, which rules out a second subpath; curves
        // and arcs are refused.
        if ((seg.kind == Kind::MoveTo) != (i == 0) || (seg.kind != Kind::MoveTo && seg.kind != Kind::LineTo))
            return std::nullopt;
        corners.push_back(seg.p[0]);
    }
    // Some outlines return to the first corner explicitly before closing.
    if (corners.size() == 5 && corners[4] == corners[0]) corners.pop_back();
    if (corners.size() != 4) return std::nullopt;
    for (std::size_t i = 0; i < 4; ++i) {
        const stage::Point a = corners[i], b = corners[(i + 1) % 4];
        // Both sides are false for a slanted edge and both true for two equal corners. The
        // comparison is exact, so even a tiny slant is refused.
        if ((a.x == b.x) == (a.y == b.y)) return std::nullopt;  // not along one axis
    }
    const auto [minX, maxX] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const auto [minY, maxY] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    // Corners in one line, such as x = 0, 1, 3, 2 at the same y, pass the edge test but enclose no
    // area.
    if (maxX <= minX || maxY <= minY) return std::nullopt;
    return stage::Rect{minX, minY, maxX - minX, maxY - minY};
}

}  // namespace tally::media
