#include <gtest/gtest.h>

#include "StageTestSupport.h"

namespace tally::stage {
namespace {

using testing::rectShape;

// A quarter disc of radius 100 around (0, 0): the curve bulges to the lower
// right, so the box corner (100, 100) lies outside the drawn part.
VectorShapePtr quarterDisc() {
    VectorPath path;
    path.fill.kind = Paint::Kind::Solid;
    const double k = 0.5523 * 100;  // cubic approximation of a quarter circle
    path.segments = {{PathSegment::Kind::MoveTo, {{0, 0}}},
                     {PathSegment::Kind::LineTo, {{100, 0}}},
                     {PathSegment::Kind::CubicTo, {{100, k}, {k, 100}, {0, 100}}},
                     {PathSegment::Kind::Close, {}}};
    return std::make_shared<VectorShape>(std::vector<VectorPath>{path});
}

struct PointCase {
    Point p;
    bool box;
    bool shape;
};

class QuarterDiscHits : public ::testing::TestWithParam<PointCase> {};

TEST_P(QuarterDiscHits, BoxVersusShape) {
    Stage stage(400, 400);
    auto holder = std::make_shared<Container>();
    holder->setPosition(50, 50);
    holder->addChild(std::make_shared<ShapeNode>(quarterDisc()));
    stage.addChild(holder);
    Point p{GetParam().p.x + 50, GetParam().p.y + 50};
    EXPECT_EQ(holder->containsPoint(p, false), GetParam().box);
    EXPECT_EQ(holder->containsPoint(p, true), GetParam().shape);
}

INSTANTIATE_TEST_SUITE_P(Points, QuarterDiscHits,
                         ::testing::Values(PointCase{{10, 10}, true, true},     // well inside
                                           PointCase{{90, 90}, true, false},    // box corner beyond the curve
                                           PointCase{{65, 65}, true, true},     // just inside the arc (r=92)
                                           PointCase{{75, 75}, true, false},    // just outside (r=106)
                                           PointCase{{100, 100}, true, false},  // inclusive box edge
                                           PointCase{{101, 50}, false, false},
                                           PointCase{{-1, 0}, false, false}));

TEST(VectorShape, FillRulesAndStrokes) {
    // Two nested squares drawn the same way round: nonzero fills the hole,
    // even-odd leaves it empty.
    auto square = [](double x0, double y0, double s) {
        return std::vector<PathSegment>{{PathSegment::Kind::MoveTo, {{x0, y0}}},
                                        {PathSegment::Kind::LineTo, {{x0 + s, y0}}},
                                        {PathSegment::Kind::LineTo, {{x0 + s, y0 + s}}},
                                        {PathSegment::Kind::LineTo, {{x0, y0 + s}}},
                                        {PathSegment::Kind::Close, {}}};
    };
    VectorPath path;
    path.fill.kind = Paint::Kind::Solid;
    path.segments = square(0, 0, 100);
    auto inner = square(25, 25, 50);
    path.segments.insert(path.segments.end(), inner.begin(), inner.end());
    VectorShape nonzero({path});
    path.evenOdd = true;
    VectorShape evenOdd({path});
    EXPECT_TRUE(nonzero.containsPoint({50, 50}));
    EXPECT_FALSE(evenOdd.containsPoint({50, 50}));
    EXPECT_TRUE(evenOdd.containsPoint({10, 50}));

    // A stroked open arc: hit within half the width of the line only, and
    // the bounds grow by half the width.
    VectorPath arc;
    arc.stroke.paint.kind = Paint::Kind::Solid;
    arc.stroke.width = 10;
    arc.segments = {{PathSegment::Kind::MoveTo, {{100, 0}}},
                    {PathSegment::Kind::ArcTo, {{0, 0}, {100, 100}, {0, 90}}}};  // clockwise to (0, 100)
    VectorShape stroke({arc});
    EXPECT_TRUE(stroke.containsPoint({70.7, 70.7}));
    EXPECT_TRUE(stroke.containsPoint({0, 104}));
    EXPECT_FALSE(stroke.containsPoint({50, 50}));  // inside the curve but nothing drawn there
    EXPECT_NEAR(stroke.bounds().x, -5, 0.01);
    EXPECT_NEAR(stroke.bounds().bottom(), 105, 0.01);
}

TEST(VectorShape, QuadraticCurveFlattensOntoTheCurve) {
    auto lines = flattenPath(
        {{PathSegment::Kind::MoveTo, {{0, 0}}}, {PathSegment::Kind::QuadTo, {{50, 100}, {100, 0}}}});
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_GT(lines[0].points.size(), 4u);
    EXPECT_EQ(lines[0].points.back(), (Point{100, 0}));
    for (const Point& p : lines[0].points) {
        double t = p.x / 100;  // x is linear in t for this curve
        EXPECT_NEAR(p.y, 2 * (1 - t) * t * 100, 0.3);
    }
}

TEST(HitTest, ShapeTestSkipsInvisibleChildrenAndUsesStrokeOfDrawings) {
    Stage stage(400, 400);
    auto root = std::make_shared<Container>();
    stage.addChild(root);
    auto hidden = std::make_shared<ShapeNode>(rectShape(0, 0, 50, 50));
    hidden->setVisible(false);
    root->addChild(hidden);
    auto drawing = std::make_shared<DrawingNode>();
    drawing->strokes().setLineStyle(6, 0);
    drawing->strokes().moveTo(100, 100);
    drawing->strokes().lineTo(200, 100);
    root->addChild(drawing);

    EXPECT_FALSE(root->containsPoint({10, 10}, true));
    EXPECT_FALSE(root->containsPoint({10, 10}, false));  // invisible parts are not in the box either
    EXPECT_TRUE(root->containsPoint({150, 102}, true));
    EXPECT_FALSE(root->containsPoint({150, 105}, true));
    EXPECT_TRUE(root->containsPoint({150, 103}, false));
}

TEST(HitTest, DrawingBoardStrokeHitsAtLeastOneUnitAndAcrossRuns) {
    Strokes g;
    g.setLineStyle(0.5, 0);
    g.moveTo(0, 0);
    g.lineTo(10, 0);
    g.setLineStyle(8, 0);  // a new style continues from the pen
    g.lineTo(10, 10);
    EXPECT_TRUE(g.hitsStroke({5, 0.9}));  // thin line: still one unit of reach
    EXPECT_FALSE(g.hitsStroke({5, 1.5}));
    EXPECT_TRUE(g.hitsStroke({13.5, 5}));  // thick second run
    EXPECT_FALSE(g.hitsStroke({5, 5}));
    EXPECT_EQ(g.bounds(), (Rect{-0.25, -4, 14.25, 18}));
}

TEST(HitTest, ObjectsOverlapByOnStageBoxes) {
    Stage stage(400, 400);
    auto a = testing::boxClip("a", 0, 0, 10, 10);
    auto b = testing::boxClip("b", 20, 0, 10, 10);
    stage.addChild(a);
    stage.addChild(b);
    EXPECT_FALSE(a->overlaps(*b));
    a->setScaleX(2.5);
    EXPECT_TRUE(a->overlaps(*b));
    EXPECT_TRUE(b->overlaps(*a));
}

}  // namespace
}  // namespace tally::stage
