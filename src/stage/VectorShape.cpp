/*
 * Turns vector paths into polylines and answers bounds and point tests from them. The VectorShape
 * constructor flattens each path once through flattenPath() and stores the result in flat_ at the
 * same index as its path in paths_. containsPoint() first rejects by bounds_, then tests fills
 * with pointInPolygons() and strokes with distanceToPolyline() on those stored lines. Nothing
 * changes after construction, so instances can share one shape.
 */
#include "stage/VectorShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tally::stage {

namespace {

constexpr int kMaxSteps = 1024;

// The gap between a curve and its chords shrinks with the square of the step count, hence the
// root. A quadratic with curvature 200, factor 0.25 and tolerance 0.25 gives sqrt(200) = 14.1, so
// 15 steps; a straight or non-finite one gets 1.
int stepsFor(double curvature, double factor, double tolerance) {
    double n = std::ceil(std::sqrt(factor * curvature / tolerance));
    if (!std::isfinite(n) || n < 1) return 1;
    return static_cast<int>(std::min<double>(n, kMaxSteps));
}

double length(Point v) {
    return std::hypot(v.x, v.y);
}

Rect boxOf(const std::vector<Polyline>& lines) {
    Rect r;
    // `any` keeps the zero start values out of the box; without it, art far from the origin would
    // get a box that reaches to 0,0.
    bool any = false;
    double l = 0, t = 0, rr = 0, b = 0;
    for (const Polyline& line : lines) {
        for (const Point& p : line.points) {
            if (!any) {
                l = rr = p.x;
                t = b = p.y;
                any = true;
            }
            l = std::min(l, p.x);
            rr = std::max(rr, p.x);
            t = std::min(t, p.y);
            b = std::max(b, p.y);
        }
    }
    if (any) r = {l, t, rr - l, b - t};
    return r;
}

double segmentDistance(Point p, Point a, Point b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    // Clamping t keeps the nearest point on the segment; a segment of no length is measured as the
    // point a.
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

std::vector<Polyline> flattenPath(const std::vector<PathSegment>& segments, double tolerance) {
    // Written so that NaN falls back to the default too.
    if (!(tolerance > 0)) tolerance = 0.25;
    std::vector<Polyline> out;
    Polyline cur;
    Point pen{};
    auto finish = [&] {
        if (cur.points.size() >= 2) out.push_back(std::move(cur));
        cur = Polyline{};
    };
    auto lineTo = [&](Point p) {
        // A subpath gets its start point only with its first drawn segment, so a MoveTo alone
        // yields no polyline.
        if (cur.points.empty()) cur.points.push_back(pen);
        cur.points.push_back(p);
        pen = p;
    };
    for (const PathSegment& s : segments) {
        switch (s.kind) {
            case PathSegment::Kind::MoveTo:
                finish();
                pen = s.p[0];
                break;
            case PathSegment::Kind::LineTo:
                lineTo(s.p[0]);
                break;
            case PathSegment::Kind::QuadTo: {
                // p0 is copied because lineTo() moves the pen at each step.
                Point p0 = pen, c = s.p[0], e = s.p[1];
                double dd = length({p0.x - 2 * c.x + e.x, p0.y - 2 * c.y + e.y});
                int n = stepsFor(dd, 0.25, tolerance);
                for (int i = 1; i <= n; ++i) {
                    double t = static_cast<double>(i) / n, u = 1 - t;
                    lineTo({u * u * p0.x + 2 * u * t * c.x + t * t * e.x,
                            u * u * p0.y + 2 * u * t * c.y + t * t * e.y});
                }
                break;
            }
            case PathSegment::Kind::CubicTo: {
                Point p0 = pen, c1 = s.p[0], c2 = s.p[1], e = s.p[2];
                double dd = std::max(length({p0.x - 2 * c1.x + c2.x, p0.y - 2 * c1.y + c2.y}),
                                     length({c1.x - 2 * c2.x + e.x, c1.y - 2 * c2.y + e.y}));
                int n = stepsFor(dd, 0.75, tolerance);
                for (int i = 1; i <= n; ++i) {
                    double t = static_cast<double>(i) / n, u = 1 - t;
                    double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
                    lineTo({w0 * p0.x + w1 * c1.x + w2 * c2.x + w3 * e.x,
                            w0 * p0.y + w1 * c1.y + w2 * c2.y + w3 * e.y});
                }
                break;
            }
            case PathSegment::Kind::ArcTo: {
                Point c = s.p[0];
                double rx = std::abs(s.p[1].x), ry = std::abs(s.p[1].y);
                double start = s.p[2].x * std::numbers::pi / 180, sweep = s.p[2].y * std::numbers::pi / 180;
                double r = std::max(rx, ry);
                int n = 1;
                if (r > tolerance) {
                    // The widest angle whose chord stays within the tolerance of the arc: radius
                    // 100 and tolerance 0.25 give a step of about 0.141, so a full circle takes 45
                    // chords.
                    double step = 2 * std::acos(1 - tolerance / r);
                    n = static_cast<int>(
                        std::clamp(std::ceil(std::abs(sweep) / step), 1.0, double(kMaxSteps)));
                }
                for (int i = 0; i <= n; ++i) {
                    double a = start + sweep * i / n;
                    lineTo({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
                }
                break;
            }
            case PathSegment::Kind::Close:
                if (!cur.points.empty()) {
                    cur.closed = true;
                    // A segment that follows Close without a MoveTo starts at the subpath's first
                    // point.
                    pen = cur.points.front();
                }
                finish();
                break;
        }
    }
    finish();
    return out;
}

bool pointInPolygons(const std::vector<Polyline>& polys, Point p, bool evenOdd) {
    int winding = 0, crossings = 0;
    for (const Polyline& poly : polys) {
        const auto& pts = poly.points;
        std::size_t n = pts.size();
        if (n < 3) continue;
        for (std::size_t i = 0; i < n; ++i) {
            Point a = pts[i], b = pts[(i + 1) % n];  // fills are always closed
            // Treating each edge as half-open counts a shared corner once and skips horizontal
            // edges, so the division below is never by zero.
            if ((a.y <= p.y) == (b.y <= p.y)) continue;
            double xCross = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (xCross > p.x) {
                ++crossings;
                winding += b.y > a.y ? 1 : -1;
            }
        }
    }
    // For two nested squares drawn in the same direction, a point in the inner one has 2 crossings
    // and winding 2: a hole under even-odd, filled under non-zero.
    return evenOdd ? (crossings % 2) == 1 : winding != 0;
}

double distanceToPolyline(const Polyline& line, Point p) {
    const auto& pts = line.points;
    if (pts.empty()) return INFINITY;
    if (pts.size() == 1) return std::hypot(p.x - pts[0].x, p.y - pts[0].y);
    double best = INFINITY;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        best = std::min(best, segmentDistance(p, pts[i], pts[i + 1]));
    if (line.closed) best = std::min(best, segmentDistance(p, pts.back(), pts.front()));
    return best;
}

VectorShape::VectorShape(std::vector<VectorPath> paths) : paths_(std::move(paths)) {
    flat_.reserve(paths_.size());
    for (const VectorPath& path : paths_) {
        flat_.push_back(flattenPath(path.segments));
        Rect box = boxOf(flat_.back());
        // Skipped after the push, so that flat_ and paths_ keep the same indices.
        if (flat_.back().empty()) continue;
        if (!path.fill.isNone()) bounds_ = bounds_.united(box);
        if (!path.stroke.paint.isNone()) {
            double h = path.stroke.width / 2;
            bounds_ = bounds_.united({box.x - h, box.y - h, box.width + 2 * h, box.height + 2 * h});
        }
    }
}

bool VectorShape::drawsOnce() const {
    // A path with both a fill and a stroke counts as two parts, because the stroke overlaps the
    // fill's edge.
    int parts = 0;
    for (const auto& path : paths_) {
        parts += !path.fill.isNone();
        parts += !path.stroke.paint.isNone() && path.stroke.width > 0;
    }
    return parts <= 1;
}

bool VectorShape::containsPoint(Point p) const {
    if (bounds_.isEmpty() || !bounds_.contains(p)) return false;
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        const VectorPath& path = paths_[i];
        if (!path.fill.isNone() && pointInPolygons(flat_[i], p, path.evenOdd)) return true;
        if (!path.stroke.paint.isNone()) {
            double reach = path.stroke.width / 2;
            for (const Polyline& line : flat_[i])
                if (distanceToPolyline(line, p) <= reach) return true;
        }
    }
    return false;
}

}  // namespace tally::stage
