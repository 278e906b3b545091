/*
 * Turns path data text and basic shape outlines into lists of move, line, quadratic, cubic and
 * close segments. The parser works through the text one segment at a time, carrying the current
 * point, the subpath start, the last control point and the last command from turn to turn.
 * Ellipses, rounded corners and the arc command share one arc routine, which emits no MoveTo and
 * so relies on its caller having already brought the path to the arc's start.
 */
#include "builder/SvgPath.h"

#include <cmath>
#include <numbers>

#include "builder/SvgValues.h"

namespace tally::build::svg {

namespace {

using stage::PathSegment;
using stage::Point;
using Kind = stage::PathSegment::Kind;

constexpr double kPi = std::numbers::pi;

void moveTo(Segments& out, Point p) {
    out.push_back({Kind::MoveTo, {p}});
}
void lineTo(Segments& out, Point p) {
    out.push_back({Kind::LineTo, {p}});
}
void quadTo(Segments& out, Point c, Point p) {
    out.push_back({Kind::QuadTo, {c, p}});
}
// Points are stored with the controls first and the end point last, as in quadTo.
void cubicTo(Segments& out, Point c1, Point c2, Point p) {
    out.push_back({Kind::CubicTo, {c1, c2, p}});
}
void closePath(Segments& out) {
    out.push_back({Kind::Close, {}});
}

// Signed angle from u to v, from the cross and dot products, within -pi to pi. From (1, 0) to (0,
// 1) it is +pi/2. The lengths cancel out, so neither vector has to be normalised.
double vectorAngle(double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

bool isCommand(char c) {
    switch (c) {
        case 'M':
        case 'm':
        case 'L':
        case 'l':
        case 'H':
        case 'h':
        case 'V':
        case 'v':
        case 'C':
        case 'c':
        case 'S':
        case 's':
        case 'Q':
        case 'q':
        case 'T':
        case 't':
        case 'A':
        case 'a':
        case 'Z':
        case 'z':
            return true;
        default:
            return false;
    }
}

}  // namespace

// Converts the end point form to a centre, a start angle and a turn, then cuts the turn into
// cubics of at most about a quarter circle each.
void appendArc(Segments& out, Point from, double rx, double ry, double xAxisRotationDeg, bool largeArc,
               bool sweep, Point to) {
    if (from == to) return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        lineTo(out, to);
        return;
    }
    const double phi = xAxisRotationDeg * kPi / 180.0;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    // Half the chord, turned into the ellipse's own axes with the chord's midpoint as origin:
    // `from` becomes (x1, y1) and `to` becomes (-x1, -y1).
    const double dx = (from.x - to.x) / 2, dy = (from.y - to.y) / 2;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;
    // Radii too small to reach both ends grow just enough.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // For a chord from (0, 0) to (10, 0) with both radii 2, lambda is 25 / 4 = 6.25, so the radii
    // grow by 2.5 to 5 and the centre falls on the chord's midpoint.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double rx2 = rx * rx, ry2 = ry * ry;
    const double num = rx2 * ry2 - rx2 * y1 * y1 - ry2 * x1 * x1;
    const double den = rx2 * y1 * y1 + ry2 * x1 * x1;
    // After the radii have grown, num should be zero but rounding can leave it slightly negative;
    // the clamp keeps sqrt from returning NaN.
    double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    // Two ellipses of this size pass through both ends, with centres on opposite sides of the
    // chord. The two flags together pick one.
    if (largeArc == sweep) coef = -coef;
    const double cxp = coef * rx * y1 / ry;
    const double cyp = -coef * ry * x1 / rx;
    const double cx = cosPhi * cxp - sinPhi * cyp + (from.x + to.x) / 2;
    const double cy = sinPhi * cxp + cosPhi * cyp + (from.y + to.y) / 2;
    const double theta1 = vectorAngle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
    double delta = vectorAngle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
    // vectorAngle gives the shorter turn, so its direction may contradict the sweep flag. A turn
    // of +pi/2 without sweep becomes -3pi/2, the long way round.
    if (!sweep && delta > 0) delta -= 2 * kPi;
    if (sweep && delta < 0) delta += 2 * kPi;

    // Takes a point of the unit circle to the ellipse: scale by the radii, rotate, then move to
    // the centre.
    auto map = [&](double ux, double uy) {
        double x = rx * ux, y = ry * uy;
        return Point{cosPhi * x - sinPhi * y + cx, sinPhi * x + cosPhi * y + cy};
    };
    // The small slack stops a quarter turn that rounds to just above 1 from being split in two. At
    // least one piece is kept so that the division below is valid.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (kPi / 2) - 1e-9)));
    const double step = delta / pieces;
    // Control point distance along the tangent on the unit circle, about 0.5523 for a quarter
    // turn. It is negative when step is, which points the tangents the right way for both
    // directions.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double t = theta1;
    for (int i = 0; i < pieces; ++i) {
        const double c0 = std::cos(t), s0 = std::sin(t);
        const double c1 = std::cos(t + step), s1 = std::sin(t + step);
        // The last piece ends on `to` itself rather than a computed point, so rounding leaves no
        // gap before the next segment.
        Point end = i + 1 == pieces ? to : map(c1, s1);
        cubicTo(out, map(c0 - k * s0, s0 + k * c0), map(c1 + k * s1, s1 - k * c1), end);
        t += step;
    }
}

// Uses four quarter arcs because a single arc whose ends coincide would draw nothing.
void appendEllipse(Segments& out, double cx, double cy, double rx, double ry) {
    Point start{cx + rx, cy};
    moveTo(out, start);
    appendArc(out, start, rx, ry, 0, false, true, {cx, cy + ry});
    appendArc(out, {cx, cy + ry}, rx, ry, 0, false, true, {cx - rx, cy});
    appendArc(out, {cx - rx, cy}, rx, ry, 0, false, true, {cx, cy - ry});
    appendArc(out, {cx, cy - ry}, rx, ry, 0, false, true, start);
    closePath(out);
}

// Either radius at zero gives square corners. Otherwise the outline starts just after the top left
// corner, and radii above half a side would make the straight edges run backwards.
void appendRect(Segments& out, double x, double y, double w, double h, double rx, double ry) {
    if (rx <= 0 || ry <= 0) {
        moveTo(out, {x, y});
        lineTo(out, {x + w, y});
        lineTo(out, {x + w, y + h});
        lineTo(out, {x, y + h});
        closePath(out);
        return;
    }
    moveTo(out, {x + rx, y});
    lineTo(out, {x + w - rx, y});
    appendArc(out, {x + w - rx, y}, rx, ry, 0, false, true, {x + w, y + ry});
    lineTo(out, {x + w, y + h - ry});
    appendArc(out, {x + w, y + h - ry}, rx, ry, 0, false, true, {x + w - rx, y + h});
    lineTo(out, {x + rx, y + h});
    appendArc(out, {x + rx, y + h}, rx, ry, 0, false, true, {x, y + h - ry});
    lineTo(out, {x, y + ry});
    appendArc(out, {x, y + ry}, rx, ry, 0, false, true, {x + rx, y});
    closePath(out);
}

PathDataResult parsePathData(std::string_view d) {
    PathDataResult result;
    Segments& out = result.segments;
    NumberScanner scan(d);
    Point current, subpathStart, lastControl;
    char lastCommand = 0;  // for smooth curves: what the previous segment was
    char command = 0;
    bool open = false;  // a subpath has been started by a MoveTo

    // Returns a copy of the result, so the segments read before the fault are handed back along
    // with the message.
    auto fail = [&](const std::string& what) {
        result.error = what + " at character " + std::to_string(scan.position() + 1) + " of the path data";
        return result;
    };
    // After a close, drawing may go on without a new MoveTo, so one is added at the current point.
    // Call it before changing `current`, or the subpath would begin at the segment's end.
    auto ensureStarted = [&] {
        if (!open) {
            moveTo(out, current);
            open = true;
        }
    };

    while (!scan.atEnd()) {
        char next = scan.peek();
        // Without a new letter the previous command repeats, so "L1 1 2 2" gives two lines.
        if (isCommand(next)) {
            command = next;
            scan.advance();
        } else if (command == 0) {
            return fail("path data must start with a command");
        } else if (command == 'Z' || command == 'z') {
            // A close reads no numbers, so repeating it here would never advance the scanner and
            // the loop would not end.
            return fail("number after a close command");
        }
        // After a MoveTo further coordinate pairs are implicit LineTos.
        const bool rel = command >= 'a' && command <= 'z';
        const char upper = static_cast<char>(rel ? command - 'a' + 'A' : command);
        // Fixed for the whole segment: the control points and end of a relative curve are all
        // offsets from the segment's start, not from each other.
        const Point base = rel ? current : Point{};
        auto num = [&](double& v) {
            auto n = scan.number();
            if (n) v = *n;
            return n.has_value();
        };
        auto point = [&](Point& p) {
            if (!num(p.x) || !num(p.y)) return false;
            p.x += base.x;
            p.y += base.y;
            return true;
        };
        const std::string bad = std::string("bad or missing number for '") + command + "'";
        switch (upper) {
            case 'M': {
                Point p;
                if (!point(p)) return fail(bad);
                moveTo(out, p);
                open = true;
                current = subpathStart = p;
                // "m10 10 5 0" therefore moves to (10, 10) and draws a line to (15, 10).
                command = rel ? 'l' : 'L';
                lastCommand = 'M';
                continue;
            }
            case 'L': {
                Point p;
                if (!point(p)) return fail(bad);
                ensureStarted();
                lineTo(out, p);
                current = p;
                break;
            }
            case 'H': {
                double x;
                if (!num(x)) return fail(bad);
                ensureStarted();
                current.x = rel ? current.x + x : x;
                lineTo(out, current);
                break;
            }
            case 'V': {
                double y;
                if (!num(y)) return fail(bad);
                ensureStarted();
                current.y = rel ? current.y + y : y;
                lineTo(out, current);
                break;
            }
            case 'C': {
                Point c1, c2, p;
                if (!point(c1) || !point(c2) || !point(p)) return fail(bad);
                ensureStarted();
                cubicTo(out, c1, c2, p);
                lastControl = c2;
                current = p;
                break;
            }
            case 'S': {
                Point c2, p;
                if (!point(c2) || !point(p)) return fail(bad);
                ensureStarted();
                // Mirrors the previous second control point through the current point: control (8,
                // 2) and current (10, 4) give (12, 6). Only a preceding cubic counts, since
                // lastControl is otherwise stale or belongs to a quadratic.
                Point c1 = (lastCommand == 'C' || lastCommand == 'S')
                               ? Point{2 * current.x - lastControl.x, 2 * current.y - lastControl.y}
                               : current;
                cubicTo(out, c1, c2, p);
                lastControl = c2;
                current = p;
                break;
            }
            case 'Q': {
                Point c, p;
                if (!point(c) || !point(p)) return fail(bad);
                ensureStarted();
                quadTo(out, c, p);
                lastControl = c;
                current = p;
                break;
            }
            case 'T': {
                Point p;
                if (!point(p)) return fail(bad);
                ensureStarted();
                Point c = (lastCommand == 'Q' || lastCommand == 'T')
                              ? Point{2 * current.x - lastControl.x, 2 * current.y - lastControl.y}
                              : current;
                quadTo(out, c, p);
                // Stores the derived control point, so that a run of T commands keeps reflecting
                // from one curve to the next.
                lastControl = c;
                current = p;
                break;
            }
            case 'A': {
                double rx, ry, rot;
                if (!num(rx) || !num(ry) || !num(rot)) return fail(bad);
                // SVG lets flags run straight into the next value, as in "0110", so they are not
                // read as ordinary numbers.
                auto large = scan.flag();
                auto sweep = scan.flag();
                Point p;
                if (!large || !sweep || !point(p)) return fail(bad);
                ensureStarted();
                appendArc(out, current, rx, ry, rot, *large, *sweep, p);
                current = p;
                break;
            }
            case 'Z':
                // A repeated close adds no second Close segment.
                if (open) closePath(out);
                open = false;
                current = subpathStart;
                break;
        }
        lastCommand = upper;
    }
    return result;
}

}  // namespace tally::build::svg
