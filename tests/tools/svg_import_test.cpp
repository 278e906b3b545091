/*
 * Feeds small SVG texts to parseSvg and compares the resulting paths with values worked out by
 * hand. The geometry tests wrap an element with svgDoc, import it through importOk, which also
 * demands that no error was reported, and measure the outline with boundsOf and expectRect. The
 * paint tests read the fill, stroke and opacity of single paths by index, so they rely on paths
 * coming out in document order. Tests of faults and skipped elements call parseSvg with a
 * Diagnostics of their own, because there the messages are what is checked. Path data, colours and
 * lengths are also tested directly through the svg:: parsers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "builder/SvgImport.h"
#include "builder/SvgPath.h"
#include "builder/SvgValues.h"

namespace tally::build {
namespace {

using stage::Paint;
using stage::Rect;

std::string svgDoc(const std::string& body, const std::string& rootAttrs = "width=\"200\" height=\"200\"") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + rootAttrs + ">\n" + body + "\n</svg>\n";
}

// Only errors fail here; a warning passes unnoticed. A failed import gives an empty SvgArt instead
// of stopping, so callers that index into paths assert the number of paths first.
SvgArt importOk(const std::string& xml) {
    Diagnostics diag;
    auto art = parseSvg(xml, "art.svg", diag);
    EXPECT_FALSE(diag.hasErrors()) << (diag.all().empty() ? "" : diag.all()[0].text());
    return art ? *art : SvgArt{};
}

// One box around the art's paths together, so a second, unexpected path could widen the result.
Rect boundsOf(const SvgArt& art) {
    return stage::VectorShape(art.paths).bounds();
}

// Width and height are compared, not the far corner. The default tolerance suits straight edges;
// curves need a wider one.
void expectRect(const Rect& r, double x, double y, double w, double h, double tol = 0.05) {
    EXPECT_NEAR(r.x, x, tol);
    EXPECT_NEAR(r.y, y, tol);
    EXPECT_NEAR(r.width, w, tol);
    EXPECT_NEAR(r.height, h, tol);
}

// The expected box is a corner and a size: a circle at 50, 60 with radius 25 gives 25, 35, 50, 50.
struct BoundsCase {
    const char* what;
    const char* element;
    double x, y, w, h;
};

// Fill-only elements, so the bounds are the geometry itself.
TEST(SvgImport, EachElementKindGivesItsOutline) {
    // Some boxes need working out. The cubic's control points lie at -20, but its middle reaches
    // only 3/4 of that, -15, and S mirrors it to +15: height 30. The quadratic reaches half of its
    // control point, -10. In the compact numbers "10-5.5.5 5" reads as 10, -5.5, 0.5, 5, so y runs
    // from -5.5 to 5. In the arc "1020 20" is large flag 1, sweep flag 0, end point 20, 20. A
    // radius of 1 cannot span 40 units, so it grows to 20.
    const BoundsCase cases[] = {
        {"rect", R"~(<rect x="10" y="20" width="30" height="40"/>)~", 10, 20, 30, 40},
        {"rounded rect", R"~(<rect x="10" y="20" width="30" height="40" rx="50"/>)~", 10, 20, 30, 40},
        {"circle", R"~(<circle cx="50" cy="60" r="25"/>)~", 25, 35, 50, 50},
        {"ellipse", R"~(<ellipse cx="50" cy="60" rx="30" ry="10"/>)~", 20, 50, 60, 20},
        {"polygon", R"~(<polygon points="0,0 40,10 20 30"/>)~", 0, 0, 40, 30},
        {"polyline", R"~(<polyline points="5 5, 15 25 35,5"/>)~", 5, 5, 30, 20},
        {"absolute path", R"~(<path d="M10 10 L50 10 L50 30 Z"/>)~", 10, 10, 40, 20},
        {"relative path with H V", R"~(<path d="m10 10 h40 v20 h-40 z"/>)~", 10, 10, 40, 20},
        {"implicit lineto", R"~(<path d="M0 0 10 0 10 10"/>)~", 0, 0, 10, 10},
        {"compact numbers", R"~(<path d="M0,0L10-5.5.5 5z"/>)~", 0, -5.5, 10, 10.5},
        {"cubic and smooth cubic", R"~(<path d="M0 0 C0 -20 40 -20 40 0 S80 20 80 0"/>)~", 0, -15, 80, 30},
        {"quad and smooth quad", R"~(<path d="M0 0 Q20 -20 40 0 T80 0"/>)~", 0, -10, 80, 20},
        {"half-circle arc", R"~(<path d="M0 0 A20 20 0 0 1 40 0 Z"/>)~", 0, -20, 40, 20},
        // Large arc against the sweep: three quarters of the circle around (0, 20).
        {"arc flags without separators", R"~(<path d="M0 0 a20 20 0 1020 20"/>)~", -20, 0, 40, 40},
        {"arc radius too small grows", R"~(<path d="M0 0 A1 1 0 0 0 40 0"/>)~", 0, 0, 40, 20},
    };
    for (const auto& c : cases) {
        // The trace names the failing row, since the rows share the same assertions.
        SCOPED_TRACE(c.what);
        SvgArt art = importOk(svgDoc(c.element));
        ASSERT_EQ(art.paths.size(), 1u);
        // Curves are measured on their flattened outline, a chord's depth inside.
        expectRect(boundsOf(art), c.x, c.y, c.w, c.h, 0.5);
    }
}

// The second arc is relative: it starts where the first one ended, at -10, 0, and moves by 10, 0,
// so the path must end at 0, 0. The end is compared as a double without a tolerance of its own,
// because error from the arc's trigonometry would open a gap before whatever follows.
TEST(SvgImport, ArcsBecomeCubicsEndingExactlyOnTheirEndPoint) {
    auto r = svg::parsePathData("M10 0 A10 10 0 1 1 -10 0 a5 5 0 0 0 10 0");
    ASSERT_TRUE(r.error.empty());
    // No ArcTo may remain among the segments: the path parser itself has to replace arcs by
    // cubics.
    for (const auto& s : r.segments) EXPECT_NE(s.kind, stage::PathSegment::Kind::ArcTo);
    const auto& last = r.segments.back();
    EXPECT_EQ(last.kind, stage::PathSegment::Kind::CubicTo);
    EXPECT_DOUBLE_EQ(last.p[2].x, 0);
    EXPECT_DOUBLE_EQ(last.p[2].y, 0);
}

// Points go through the innermost transform first. For "translate(10,0) scale(2,3)" the 5 by 5
// rect is scaled to 10 by 15 and then moved to x = 10; the other order would put it at 20. With y
// pointing down, rotate(90) takes x, y to -y, x, so a 10 by 20 rect covers x from -20 to 0 and y
// from 0 to 10. A skew of 45 degrees adds the full height of 10 to the width.
TEST(SvgImport, TransformsNestAndApplyToPoints) {
    struct Case {
        const char* what;
        const char* body;
        double x, y, w, h;
    };
    const Case cases[] = {
        {"translate", R"~(<g transform="translate(100 50)"><rect width="10" height="20"/></g>)~", 100, 50, 10,
         20},
        {"scale one value", R"~(<rect transform="scale(2)" x="5" y="5" width="10" height="20"/>)~", 10, 10,
         20, 40},
        {"rotate 90 turns clockwise on screen", R"~(<rect transform="rotate(90)" width="10" height="20"/>)~",
         -20, 0, 20, 10},
        {"rotate about a centre", R"~(<rect transform="rotate(180 10 10)" width="10" height="10"/>)~", 10, 10,
         10, 10},
        {"skewX", R"~(<rect transform="skewX(45)" width="10" height="10"/>)~", 0, 0, 20, 10},
        {"skewY", R"~(<rect transform="skewY(45)" width="10" height="10"/>)~", 0, 0, 10, 20},
        {"matrix", R"~(<rect transform="matrix(1 0 0 1 7 8)" width="1" height="1"/>)~", 7, 8, 1, 1},
        {"list applies right to left",
         R"~(<rect transform="translate(10,0) scale(2,3)" width="5" height="5"/>)~", 10, 0, 10, 15},
        {"nested groups",
         R"~(<g transform="translate(10 10)"><g transform="scale(2)"><rect width="5" height="5"/></g></g>)~",
         10, 10, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectRect(boundsOf(importOk(svgDoc(c.body))), c.x, c.y, c.w, c.h);
    }
}

TEST(SvgImport, ViewBoxMapsOntoTheViewport) {
    // 0..50 shown in 100 px: everything doubles.
    SvgArt art = importOk(svgDoc(R"~(<rect x="10" y="10" width="20" height="20"/>)~",
                                 R"~(width="100" height="100" viewBox="0 0 50 50")~"));
    EXPECT_EQ(art.width, 100);
    expectRect(boundsOf(art), 20, 20, 40, 40);
    // No size: the viewBox gives it, and its corner moves to 0, 0.
    art = importOk(
        svgDoc(R"~(<rect x="-10" y="-10" width="20" height="20"/>)~", R"~(viewBox="-10 -10 20 20")~"));
    EXPECT_EQ(art.width, 20);
    expectRect(boundsOf(art), 0, 0, 20, 20);
    // meet centres a wide viewBox in a square viewport.
    art = importOk(
        svgDoc(R"~(<rect width="100" height="50"/>)~", R"~(width="100" height="100" viewBox="0 0 100 50")~"));
    // The scale is the smaller of 100/100 and 100/50, so 1; the 50 px left over in height are
    // split evenly, which moves the drawing down by 25.
    expectRect(boundsOf(art), 0, 25, 100, 50);
}

// The group sets values that its children inherit or override, one combination per child. Opacity
// is the exception: it is not inherited but multiplied, so 0.5 on the group and 0.5 on the third
// child give 0.25.
TEST(SvgImport, PaintAttributesAndStyleCascade) {
    SvgArt art = importOk(svgDoc(R"~(
<g fill="#f00" stroke="blue" stroke-width="4" opacity="0.5">
  <rect width="10" height="10"/>
  <rect width="10" height="10" style="fill: rgb(0, 255, 0); stroke:none" fill="#123456"/>
  <rect width="10" height="10" fill="none" stroke-opacity="0.25" opacity="0.5" stroke-linecap="round"/>
  <path d="M0 0 H10 V10 Z" fill-rule="evenodd" fill-opacity="50%" fill="rgb(100%, 0%, 50%)"/>
  <rect width="10" height="10" fill="skyblue" stroke-width="0"/>
</g>)~"));
    ASSERT_EQ(art.paths.size(), 5u);
    const auto& inherited = art.paths[0];
    EXPECT_EQ(inherited.fill.kind, Paint::Kind::Solid);
    EXPECT_EQ(inherited.fill.rgb, 0xFF0000u);
    EXPECT_EQ(inherited.stroke.paint.rgb, 0x0000FFu);
    EXPECT_EQ(inherited.stroke.width, 4);
    EXPECT_EQ(inherited.stroke.cap, stage::Stroke::Cap::Butt);
    EXPECT_DOUBLE_EQ(inherited.opacity, 0.5);

    const auto& styled = art.paths[1];  // style="" wins over the attribute
    EXPECT_EQ(styled.fill.rgb, 0x00FF00u);
    EXPECT_TRUE(styled.stroke.paint.isNone());

    const auto& strokeOnly = art.paths[2];
    EXPECT_TRUE(strokeOnly.fill.isNone());
    EXPECT_DOUBLE_EQ(strokeOnly.stroke.paint.alpha, 0.25);
    EXPECT_DOUBLE_EQ(strokeOnly.opacity, 0.25);  // group and element multiply
    EXPECT_EQ(strokeOnly.stroke.cap, stage::Stroke::Cap::Round);

    const auto& evenOdd = art.paths[3];
    EXPECT_TRUE(evenOdd.evenOdd);
    // 100%, 0% and 50% become 255, 0 and 127.5, and the last one rounds up to 128, which is 0x80.
    EXPECT_EQ(evenOdd.fill.rgb, 0xFF0080u);
    EXPECT_DOUBLE_EQ(evenOdd.fill.alpha, 0.5);

    EXPECT_EQ(art.paths[4].fill.rgb, 0x87CEEBu);
    EXPECT_TRUE(art.paths[4].stroke.paint.isNone());  // a zero-width stroke draws nothing
}

// The stroke's width has to be scaled along with the points: 2 units under scale(3) are 6.
TEST(SvgImport, StrokeWidthScalesWithTheTransform) {
    SvgArt art = importOk(svgDoc(
        R"~(<g transform="scale(3)"><line x1="0" y1="0" x2="10" y2="0" stroke="#000" stroke-width="2"/></g>)~"));
    ASSERT_EQ(art.paths.size(), 1u);
    EXPECT_DOUBLE_EQ(art.paths[0].stroke.width, 6);
}

TEST(SvgImport, GradientsResolveUnitsTransformsAndInheritance) {
    // The gradients cover one rule each: stops taken over through href with the old and the new
    // spelling of the attribute, box units against user units, a gradientTransform, stops out of
    // order, a single stop, and a reference to an id that does not exist.
    SvgArt art = importOk(svgDoc(R"~(
<defs>
  <linearGradient id="base"><stop offset="0" stop-color="#000"/><stop offset="100%" stop-color="#fff" stop-opacity="0.5"/></linearGradient>
  <linearGradient id="box" xlink:href="#base" x1="0" y1="0" x2="0" y2="1" xmlns:xlink="http://www.w3.org/1999/xlink"/>
  <linearGradient id="user" href="#base" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="10" y2="0"
                  gradientTransform="translate(5 0)"/>
  <radialGradient id="glow" gradientUnits="userSpaceOnUse" cx="50" cy="50" r="20" fx="40">
    <stop offset="0.3" style="stop-color: red"/><stop offset="0.1" stop-color="blue"/>
  </radialGradient>
  <linearGradient id="single"><stop stop-color="#00ff00"/></linearGradient>
</defs>
<rect x="100" y="20" width="50" height="40" fill="url(#box)"/>
<rect width="10" height="10" fill="url(#user)"/>
<g transform="translate(100 0)"><circle cx="50" cy="50" r="20" fill="url(#glow)"/></g>
<rect width="10" height="10" fill="url(#single)"/>
<rect width="10" height="10" fill="url(#missing) #abcdef"/>)~"));
    ASSERT_EQ(art.paths.size(), 5u);

    // In box units y1 = 0 and y2 = 1 are fractions of the rect, which starts at y = 20 and is 40
    // high, so the line runs from 20 to 60.
    const Paint& box = art.paths[0].fill;  // objectBoundingBox: mapped onto the rect
    ASSERT_EQ(box.kind, Paint::Kind::Linear);
    EXPECT_NEAR(box.p0.x, 100, 1e-6);
    EXPECT_NEAR(box.p0.y, 20, 1e-6);
    EXPECT_NEAR(box.p1.x, 100, 1e-6);
    EXPECT_NEAR(box.p1.y, 60, 1e-6);
    ASSERT_EQ(box.stops.size(), 2u);  // stops come through the href
    EXPECT_EQ(box.stops[1].rgb, 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(box.stops[1].alpha, 0.5);

    // User units stay as written and only the gradient's own translate(5 0) applies: 0 becomes 5
    // and 10 becomes 15.
    const Paint& user = art.paths[1].fill;
    EXPECT_NEAR(user.p0.x, 5, 1e-6);
    EXPECT_NEAR(user.p1.x, 15, 1e-6);

    // For a radial paint p0 is the centre and p1 the focus: cx = 50 and fx = 40 both move by the
    // group's 100.
    const Paint& glow = art.paths[2].fill;  // the element's transform moves the gradient too
    ASSERT_EQ(glow.kind, Paint::Kind::Radial);
    EXPECT_NEAR(glow.p0.x, 150, 1e-6);
    EXPECT_NEAR(glow.p1.x, 140, 1e-6);
    EXPECT_NEAR(glow.r, 20, 1e-6);
    // The second stop asks for 0.1 after one at 0.3 and is raised to 0.3; the stops keep their
    // document order and are not sorted.
    ASSERT_EQ(glow.stops.size(), 2u);
    EXPECT_EQ(glow.stops[0].rgb, 0xFF0000u);
    EXPECT_DOUBLE_EQ(glow.stops[1].offset, 0.3);  // offsets never go backwards

    // A gradient with one stop has nothing to blend, so it comes out as a solid colour.
    EXPECT_EQ(art.paths[3].fill.kind, Paint::Kind::Solid);
    EXPECT_EQ(art.paths[3].fill.rgb, 0x00FF00u);
    EXPECT_EQ(art.paths[4].fill.rgb, 0xABCDEFu);  // fallback colour of an unknown reference
}

// Fatal rows must return no art at all. The others still return art beside the message, so one bad
// element does not discard the drawing. The bad number is a digit 1 followed by the letter O.
TEST(SvgImport, FaultsNameFileAndLine) {
    struct Case {
        const char* what;
        std::string xml;
        const char* expected;
        bool fatal;
    };
    const Case cases[] = {
        {"not well-formed", "<svg>\n<rect>\n</svg>", "art.svg:3: error: not well-formed XML", true},
        {"wrong root", "<?xml version=\"1.0\"?>\n<html/>", "art.svg:2: error: the root element must be <svg>",
         true},
        {"bad path data", svgDoc("<rect width=\"1\" height=\"1\"/>\n<path d=\"M0 0 L10\"/>"),
         "art.svg:3: error: malformed path", false},
        {"bad number", svgDoc("<circle r=\"1O\"/>"), "art.svg:2: error: bad number in r=\"1O\"", false},
        {"bad colour", svgDoc("\n<rect width=\"1\" height=\"1\" fill=\"#12\"/>"),
         "art.svg:3: error: bad colour", false},
        {"bad transform", svgDoc("<g transform=\"rotate(1 2)\"/>"), "art.svg:2: error: bad transform", false},
        {"unknown element", svgDoc("<text>hi</text>"), "art.svg:2: warning: <text> is not supported", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Diagnostics diag;
        auto art = parseSvg(c.xml, "art.svg", diag);
        EXPECT_EQ(!art.has_value(), c.fatal);
        EXPECT_TRUE(diag.contains(c.expected))
            << (diag.all().empty() ? "(nothing reported)" : diag.all()[0].text());
    }
}

// Visibility can be switched back on inside a hidden group, while display="none" drops its
// element. Nothing may be reported either: the title, the metadata and the editor's own element
// are passed over without the warning that <text> gets.
TEST(SvgImport, SkipsWhatIsNotDrawn) {
    Diagnostics diag;
    auto art = parseSvg(svgDoc(R"~(
<title>t</title><metadata/><sodipodi:namedview xmlns:sodipodi="x"/>
<rect width="1" height="1" display="none"/>
<g visibility="hidden"><rect width="1" height="1"/><rect width="2" height="2" visibility="visible"/></g>
<rect width="0" height="5"/>
<rect width="1" height="1" fill="none"/>)~"),
                        "art.svg", diag);
    ASSERT_TRUE(art);
    EXPECT_TRUE(diag.all().empty());
    ASSERT_EQ(art->paths.size(), 1u);  // only the rect that shows itself again
    expectRect(boundsOf(*art), 0, 0, 2, 2);
}

// Three hex digits are doubled (#abc is #aabbcc), while four are refused. An inch is 96 px and
// 25.4 mm make an inch. A percentage is taken of the second argument, so 50% of 300 is 150. In
// "1e1px" the e starts an exponent, giving 10, and an unknown unit fails instead of being dropped.
TEST(SvgValues, ColoursAndLengths) {
    EXPECT_EQ(svg::parseColor("#abc")->rgb, 0xAABBCCu);
    EXPECT_EQ(svg::parseColor(" #A0b1C2 ")->rgb, 0xA0B1C2u);
    EXPECT_EQ(svg::parseColor("rgb(255,128,0)")->rgb, 0xFF8000u);
    EXPECT_DOUBLE_EQ(svg::parseColor("rgba(0,0,0,0.25)")->alpha, 0.25);
    EXPECT_EQ(svg::parseColor("White")->rgb, 0xFFFFFFu);
    EXPECT_FALSE(svg::parseColor("#abcd"));
    EXPECT_FALSE(svg::parseColor("rgb(1,2)"));
    EXPECT_FALSE(svg::parseColor("chartreuse-ish"));
    EXPECT_DOUBLE_EQ(*svg::parseLength("1in"), 96);
    EXPECT_DOUBLE_EQ(*svg::parseLength("25.4mm"), 96);
    EXPECT_DOUBLE_EQ(*svg::parseLength("50%", 300), 150);
    EXPECT_DOUBLE_EQ(*svg::parseLength("1e1px"), 10);
    EXPECT_FALSE(svg::parseLength("12furlongs"));
}

}  // namespace
}  // namespace tally::build
