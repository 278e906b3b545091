/*
 * Checks how display nodes store position, scale, rotation and skew, how bounds follow from them
 * in a chosen coordinate space, and how easing curves behave. The transform tests set parts and
 * read them back, or feed in a matrix and read the parts, so both directions have to agree. The
 * bounds tests repeat a query after changing something below, because results are cached.
 * Tolerances allow for rounding in trigonometry, while values that should be kept as set are
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "StageTestSupport.h"
#include "stage/Tween.h"

namespace tally::stage {
namespace {

using testing::boxClip;
using testing::rectShape;

struct AngleCase {
    double set;
    double read;
};

class RotationNormalisation : public ::testing::TestWithParam<AngleCase> {};

// The range read back is open at -180 and closed at 180, so -180 and 540 both read as 180. The
// sign follows the shorter way round: 270 becomes -90, and -725 loses two turns to become -5.
TEST_P(RotationNormalisation, ReadsBackWithinHalfTurn) {
    Container c;
    c.setRotation(GetParam().set);
    EXPECT_NEAR(c.rotation(), GetParam().read, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Angles, RotationNormalisation,
                         ::testing::Values(AngleCase{0, 0}, AngleCase{90, 90}, AngleCase{180, 180},
                                           AngleCase{-180, 180}, AngleCase{270, -90}, AngleCase{-270, 90},
                                           AngleCase{540, 180}, AngleCase{725, 5}, AngleCase{-725, -5},
                                           AngleCase{359.5, -0.5}));

TEST(Transform, PositiveRotationTurnsClockwiseOnScreen) {
    Container c;
    c.setRotation(90);
    Point p = c.matrix().apply(Point{10, 0});  // +x turns to +y (down)
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 10, 1e-9);
}

TEST(Transform, RepeatedSetsKeepTheValuesSetWithoutDrift) {
    Container c;
    c.setScaleX(0.8);
    c.setScaleY(0.8);
    for (int i = 0; i < 1000; ++i) {
        // Reads the normalised angle and adds to it, so the sum wraps many times. 1000 steps of 7
        // make 7000 degrees, which is 19 full turns and 160.
        c.setRotation(c.rotation() + 7);
        // Writing back the value just read would let rounding pile up if the scale were worked out
        // from the matrix again. The exact comparisons below rule that out.
        c.setScaleX(c.scaleX());
    }
    EXPECT_DOUBLE_EQ(c.scaleX(), 0.8);
    EXPECT_DOUBLE_EQ(c.scaleY(), 0.8);
    EXPECT_NEAR(c.rotation(), normaliseDegrees(7000), 1e-9);
}

TEST(Transform, MatrixDecomposesAndKeepsSkew) {
    Container c;
    Matrix skewed{1, 0, 0.5, 1, 3, 4};  // x axis unchanged, y axis leaning
    c.setMatrix(skewed);
    EXPECT_DOUBLE_EQ(c.x(), 3);
    EXPECT_DOUBLE_EQ(c.y(), 4);
    EXPECT_DOUBLE_EQ(c.scaleX(), 1);
    // The y scale is the length of the transformed y axis (0.5, 1), about 1.118, not the matrix
    // entry d, which is 1.
    EXPECT_NEAR(c.scaleY(), std::hypot(0.5, 1), 1e-12);
    EXPECT_NEAR(c.rotation(), 0, 1e-12);
    // Changing the rotation keeps the lean between the axes.
    c.setRotation(30);
    c.setRotation(0);
    Matrix m = c.matrix();
    EXPECT_NEAR(m.a, 1, 1e-12);
    EXPECT_NEAR(m.b, 0, 1e-12);
    EXPECT_NEAR(m.c, 0.5, 1e-12);
    EXPECT_NEAR(m.d, 1, 1e-12);
}

TEST(Transform, MirroredMatrixGetsNegativeScale) {
    Container c;
    c.setMatrix(Matrix::scaling(-2, 1));
    // A mirror can be stored on either axis with a matching rotation, so only the size of the x
    // scale and the sign of the product are fixed.
    EXPECT_DOUBLE_EQ(std::abs(c.scaleX()), 2);
    EXPECT_LT(c.scaleX() * c.scaleY(), 0);  // one of them carries the mirror
    EXPECT_EQ(c.matrix().apply(Point{1, 1}).x, -2);
}

TEST(Transform, CodeSetsTheCodeMovedFlag) {
    // One container for each setter, so that a flag raised by one call cannot hide another that
    // fails to raise it. Even a default matrix counts as a move.
    Container a, b, m;
    EXPECT_FALSE(a.transformLockedByCode());
    a.setX(1);
    b.setRotation(1);
    m.setMatrix({});
    EXPECT_TRUE(a.transformLockedByCode());
    EXPECT_TRUE(b.transformLockedByCode());
    EXPECT_TRUE(m.transformLockedByCode());
}

TEST(Bounds, RotatedAndScaledChildrenInAnySpace) {
    Stage stage(800, 600);
    auto outer = std::make_shared<Container>();
    outer->setPosition(100, 100);
    outer->setScaleX(2);
    stage.addChild(outer);
    auto inner = boxClip("inner", 10, 0, 20, 10);  // box 0..20 x 0..10
    inner->setRotation(90);                        // now covers x -10..0, y 0..20 in outer
    outer->addChild(inner);

    Rect inOuter = inner->bounds(outer.get());
    EXPECT_NEAR(inOuter.x, 0, 1e-9);
    EXPECT_NEAR(inOuter.y, 0, 1e-9);
    EXPECT_NEAR(inOuter.width, 10, 1e-9);
    EXPECT_NEAR(inOuter.height, 20, 1e-9);

    Rect onStage = inner->bounds();
    EXPECT_NEAR(onStage.x, 100, 1e-9);
    EXPECT_NEAR(onStage.width, 20, 1e-9);  // outer doubles x
    EXPECT_NEAR(onStage.height, 20, 1e-9);

    // 45 degrees: the box of the turned corners.
    inner->setRotation(45);
    Rect turned = inner->bounds(outer.get());
    // A turned box spans w*cos + h*sin in each direction. At 45 degrees both are (20 + 10) /
    // 1.414, about 21.21.
    EXPECT_NEAR(turned.width, (20 + 10) / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(turned.height, (20 + 10) / std::sqrt(2.0), 1e-9);

    // Own coordinates ignore the own transform; the child in its own
    // coordinates seen from a sibling's goes through the stage.
    Rect own = inner->bounds(inner.get());
    EXPECT_EQ(own, (Rect{0, 0, 20, 10}));
}

TEST(Bounds, StayCurrentAfterChangesDeepBelow) {
    Container root;
    auto mid = std::make_shared<Container>();
    root.addChild(mid);
    auto leaf = boxClip("leaf", 0, 0, 10, 10);
    mid->addChild(leaf);
    EXPECT_EQ(root.bounds(&root), (Rect{0, 0, 10, 10}));  // fills the caches

    leaf->setX(50);
    EXPECT_EQ(root.bounds(&root), (Rect{50, 0, 10, 10}));
    auto other = boxClip("other", -10, -10, 5, 5);
    mid->addChild(other);
    // The union runs from -10 to 60 in x and from -10 to 10 in y, hence 70 by 20.
    EXPECT_EQ(root.bounds(&root), (Rect{-10, -10, 70, 20}));
    other->setVisible(false);  // invisible children do not count
    EXPECT_EQ(root.bounds(&root), (Rect{50, 0, 10, 10}));
    mid->removeChild(leaf.get());
    // Only the invisible child is left, and the result has to be empty rather than keep the leaf's
    // old box.
    EXPECT_TRUE(root.bounds(&root).isEmpty());
}

TEST(Bounds, DrawingNodeAndTextField) {
    DrawingNode d;
    d.strokes().setLineStyle(4, 0xFF0000);
    d.strokes().moveTo(0, 0);
    d.strokes().lineTo(100, 0);
    // A line of width 4 reaches 2 beyond the path on all sides, ends included: x -2..102 and y
    // -2..2.
    EXPECT_EQ(d.bounds(&d), (Rect{-2, -2, 104, 4}));
    d.strokes().clear();
    EXPECT_TRUE(d.bounds(&d).isEmpty());

    TextField t;
    TextStyle s;
    s.size = 20;
    t.setStyle(s);
    t.setText("ab\xE4\xB8\xAD");  // two narrow letters and one CJK character
    // The three UTF-8 bytes count as one full-width character: 2 * 11 + 20 = 42. Counting bytes
    // would give a wider result.
    EXPECT_NEAR(t.contentBounds().width, 2 * 0.55 * 20 + 20, 1e-9);
    EXPECT_NEAR(t.contentBounds().height, 1.25 * 20, 1e-9);
    t.setBox(200, 40);
    EXPECT_EQ(t.contentBounds(), (Rect{0, 0, 200, 40}));
}

TEST(Revision, InvalidateBumpsAncestorsAndRaisesRedraw) {
    Stage stage(100, 100);
    auto parent = std::make_shared<Container>();
    auto child = std::make_shared<TextField>();
    parent->addChild(child);
    stage.addChild(parent);
    // Clears what adding the nodes may have raised, so that only the text change can satisfy the
    // check.
    stage.clearRedraw();
    auto before = parent->revision();
    child->setText("x");
    EXPECT_GT(parent->revision(), before);
    EXPECT_TRUE(stage.needsRedraw());
}

TEST(Easing, ElasticOutStartsAndEndsExactlyAndOvershoots) {
    const double b = 0.8, c = 0.08, d = 1000;
    EXPECT_DOUBLE_EQ(easing::elasticOut(0, b, c, d), b);
    EXPECT_DOUBLE_EQ(easing::elasticOut(d, b, c, d), b + c);
    double highest = b;
    // Samples 201 points. The peak has to lie between 0.89 and 0.96 for a target of 0.88.
    for (double t = 0; t <= d; t += 5) highest = std::max(highest, easing::elasticOut(t, b, c, d));
    EXPECT_GT(highest, b + c + 0.01);                                 // swings past the target
    EXPECT_LT(highest, b + 2 * c);                                    // but by less than the change itself
    EXPECT_NEAR(easing::elasticOut(0.9 * d, b, c, d), b + c, 0.001);  // settled near the end
    EXPECT_DOUBLE_EQ(easing::linear(250, 0, 8, 1000), 2);
    // Halfway through, the remaining part is 0.5 squared, so 0.75 of the change of 8 is done.
    EXPECT_DOUBLE_EQ(easing::quadOut(500, 0, 8, 1000), 6);
}

}  // namespace
}  // namespace tally::stage
