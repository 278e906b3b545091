/*
 * Drives a stage with simulated pointer moves, presses and releases, and checks which node is the
 * target and what it hears, then how dragging and the hand cursor follow. A move sets the position
 * that later presses, releases, drags and frames work from, so the tests move first and act
 * afterwards. Logs are cleared between steps where one test has several, which ties each expected
 * string to one step. The two fixtures offset their boxes from the stage origin, so a mix-up of
 * local and stage coordinates shows in the results.
 */
#include <gtest/gtest.h>

#include "StageTestSupport.h"

namespace tally::stage {
namespace {

using testing::boxClip;
using testing::EventLog;

// A button at (100, 100) with two halves side by side: left (0..20) and
// right (20..40), each a clip with a box.
struct ButtonFixture : ::testing::Test {
    Stage stage{400, 300};
    ClipPtr button = std::make_shared<Clip>();
    ClipPtr left = boxClip("left", 0, 0, 20, 20);
    ClipPtr right = boxClip("right", 20, 0, 20, 20);
    EventLog log;
    // On stage the left half covers x 100 to 120 and the right half 120 to 140, both at y 100 to
    // 120. The points (105, 105) and (125, 105) used below fall into one each.
    ButtonFixture() {
        button->setName("button");
        button->setPosition(100, 100);
        button->addChild(left);
        button->addChild(right);
        stage.addChild(button);
    }
};

TEST_F(ButtonFixture, MovingBetweenOwnChildrenRaisesOutButNoPointerLeave) {
    // Parks the pointer off the button before the listeners are attached, so the log starts from a
    // known hover state.
    stage.pointerMove({5, 5});
    log.listen(*button,
               {events::kPointerEnter, events::kPointerLeave, events::kPointerOver, events::kPointerOut});
    log.listen(*left, {events::kPointerEnter, events::kPointerLeave});
    log.listen(*right, {events::kPointerEnter, events::kPointerLeave});

    stage.pointerMove({105, 105});
    EXPECT_EQ(log.joined(),
              "pointerEnter@button pointerEnter@left pointerOver@button");  // over bubbles from left
    log.lines.clear();
    stage.pointerMove({125, 105});
    // A change of target is reported as out, leaves, enters, over. The button hears out and over
    // because they bubble from its halves, but gets no enter or leave of its own while the pointer
    // stays within its subtree.
    EXPECT_EQ(log.joined(), "pointerOut@button pointerLeave@left pointerEnter@right pointerOver@button");
    log.lines.clear();
    stage.pointerMove({300, 200});
    // Leaves run from the inside out, the reverse of the enters in the first step.
    EXPECT_EQ(log.joined(), "pointerOut@button pointerLeave@right pointerLeave@button");
}

TEST_F(ButtonFixture, PointerChildrenOffMakesTheButtonTheTarget) {
    // Both halves now resolve to the button, so crossing from one to the other is no change of
    // target.
    button->setPointerChildren(false);
    stage.pointerMove({5, 5});
    log.listen(*button, {events::kPointerLeave, events::kPointerOut, events::kPointerOver});
    stage.pointerMove({105, 105});
    stage.pointerMove({125, 105});  // same target: nothing at all
    EXPECT_EQ(log.joined(), "pointerOver@button");
    EXPECT_EQ(stage.hitTarget({125, 105}), button.get());
}

TEST_F(ButtonFixture, HoverIsRecomputedAfterEachFrame) {
    stage.pointerMove({105, 105});
    log.listen(*button, {events::kPointerLeave});
    button->setX(200);  // moves away under a still pointer
    // Moving the node raises no pointer event by itself. The frame repeats the hit test at the
    // last position, (105, 105), which the button at x = 200 no longer covers.
    stage.tick();
    EXPECT_EQ(log.joined(), "pointerLeave@button");
}

struct SwitchCase {
    const char* name;
    bool takesPointer;
    bool pointerChildren;
    const char* target;  // name of the target at the point, "" for the stage
};

class PointerSwitches : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(PointerSwitches, DecideTheTarget) {
    // `under` lies below `top`; `top` holds a child clip `inner` and a shape.
    Stage stage(200, 200);
    auto under = boxClip("under", 0, 0, 50, 50);
    auto top = std::make_shared<Clip>();
    top->setName("top");
    auto inner = boxClip("inner", 0, 0, 20, 20);
    top->addChild(std::make_shared<ShapeNode>(testing::rectShape(0, 0, 40, 40)));
    top->addChild(inner);
    stage.addChild(under);
    stage.addChild(top);
    top->setTakesPointer(GetParam().takesPointer);
    top->setPointerChildren(GetParam().pointerChildren);
    // The point (5, 5) lies over `inner`, the shape and `under`; (30, 30) is past the 20-unit
    // `inner` and lies over the shape and `under` only.
    Node* onInner = stage.hitTarget({5, 5});
    Node* onShape = stage.hitTarget({30, 30});
    EXPECT_EQ(onInner ? onInner->name() : "", GetParam().target) << GetParam().name;
    // A hit on the plain shape goes to its clip, or through to `under`.
    std::string shapeTarget = GetParam().takesPointer ? "top" : "under";
    EXPECT_EQ(onShape ? onShape->name() : "", shapeTarget) << GetParam().name;
}

// With "self off" the child is still hit, because takesPointer switches off the clip itself and
// not what is inside it. Only with both off does the first point fall through to `under`.
INSTANTIATE_TEST_SUITE_P(Cases, PointerSwitches,
                         ::testing::Values(SwitchCase{"both on", true, true, "inner"},
                                           SwitchCase{"children off", true, false, "top"},
                                           SwitchCase{"self off", false, true, "inner"},
                                           SwitchCase{"both off", false, false, "under"}));

TEST(Pointer, NoTargetMeansTheStageAndStageHearsEveryMove) {
    Stage stage(200, 200);
    auto a = boxClip("a", 0, 0);
    stage.addChild(a);
    EventLog log;
    log.listen(stage, {events::kPointerMove, events::kClick});
    stage.pointerMove({5, 5});      // on a, bubbles to the stage
    stage.pointerMove({150, 150});  // nothing there
    stage.pointerDown();
    stage.pointerUp();
    // Press and release at the empty point both go to the stage, so it gets a click as well,
    // although hitTarget reports null there.
    EXPECT_EQ(log.joined(), "pointerMove@ pointerMove@ click@");
    EXPECT_EQ(stage.hitTarget({150, 150}), nullptr);
}

TEST(Pointer, ClickNeedsTheReleaseOnThePressedNodeOrInsideIt) {
    Stage stage(200, 200);
    auto button = std::make_shared<Clip>();
    button->setName("button");
    auto part = boxClip("part", 0, 0, 20, 20);
    button->addChild(part);
    button->addChild(boxClip("other", 50, 0, 20, 20));
    stage.addChild(button);
    auto elsewhere = boxClip("elsewhere", 100, 100);
    stage.addChild(elsewhere);
    EventLog log;
    log.listen(*button, {events::kClick, events::kPointerDown, events::kPointerUp});

    stage.pointerMove({5, 5});
    stage.pointerDown();
    stage.pointerMove({55, 5});  // still inside the button, other part
    stage.pointerUp();
    EXPECT_EQ(log.joined(), "pointerDown@button pointerUp@button");  // pressed `part`, released on `other`

    log.lines.clear();
    // Press and release now both resolve to the button instead of to two different parts, so the
    // same movement ends in a click.
    button->setPointerChildren(false);
    stage.pointerMove({5, 5});
    stage.pointerDown();
    stage.pointerMove({55, 5});
    stage.pointerUp();
    EXPECT_EQ(log.joined(), "pointerDown@button pointerUp@button click@button");

    log.lines.clear();
    stage.pointerMove({5, 5});
    stage.pointerDown();
    stage.pointerMove({105, 105});
    stage.pointerUp();
    // The release lands on `elsewhere`, outside the button, so the button hears neither the
    // release nor a click.
    EXPECT_EQ(log.joined(), "pointerDown@button");
}

TEST(Pointer, LocalPointIsInTheCurrentTargetsCoordinates) {
    Stage stage(200, 200);
    auto a = boxClip("a", 50, 50, 40, 40);
    a->setScaleX(2);
    stage.addChild(a);
    Point local, onStage;
    a->listen(events::kPointerDown, [&](Event& e) {
        // Listeners receive the base type. The cast holds only for event types raised as a
        // PointerEvent, so it must not be copied to a listener for other types.
        auto& m = static_cast<PointerEvent&>(e);
        local = m.localPoint();
        onStage = m.stagePoint();
    });
    stage.pointerMove({70, 60});
    stage.pointerDown();
    EXPECT_EQ(onStage, (Point{70, 60}));
    // The clip starts at (50, 50) and is scaled in x only: (70 - 50) / 2 = 10 and 60 - 50 = 10.
    EXPECT_EQ(local, (Point{10, 10}));
    EXPECT_EQ(a->pointer(), (Point{10, 10}));
}

TEST(Pointer, HandlerRemovingTheTargetDuringPressIsSafe) {
    Stage stage(200, 200);
    auto a = boxClip("a", 0, 0);
    stage.addChild(a);
    a->listen(events::kPointerDown, [](Event& e) { e.currentNode()->removeFromParent(); });
    EventLog log;
    log.listen(stage, {events::kPointerDown, events::kPointerUp, events::kClick});
    Node* raw = a.get();
    // Leaves the stage's child list as the lasting owner, so the handler gives up the node in the
    // middle of its own dispatch.
    a.reset();
    stage.pointerMove({5, 5});
    stage.pointerDown();
    stage.pointerUp();
    (void)raw;
    // The press bubbled along the path fixed before the removal; the
    // release finds only the stage and the click has nothing to go to.
    EXPECT_EQ(log.joined(), "pointerDown@ pointerUp@");
}

// --- drag ---------------------------------------------------------------------------

struct DragFixture : ::testing::Test {
    Stage stage{800, 600};
    std::shared_ptr<Container> area = std::make_shared<Container>();
    ClipPtr piece = boxClip("piece", 100, 100, 20, 20);
    DragFixture() {
        area->setPosition(50, 0);  // the parent's coordinates differ from the stage's
        // On stage the piece now covers x 150 to 170 and y 100 to 120.
        area->addChild(piece);
        stage.addChild(area);
    }
};

TEST_F(DragFixture, KeepsTheGrabOffset) {
    stage.pointerMove({155, 105});  // 5,5 inside the piece
    stage.beginDrag(piece);
    stage.pointerMove({255, 305});
    // Pointer x 255 less the area's 50 is 205 in the parent, less the grab offset of 5 gives 200;
    // y is 305 - 5 = 300.
    EXPECT_EQ(piece->x(), 200);
    EXPECT_EQ(piece->y(), 300);
    stage.endDrag();
    stage.pointerMove({0, 0});
    EXPECT_EQ(piece->x(), 200);
}

TEST_F(DragFixture, LockCenterPutsTheRegistrationPointOnThePointer) {
    stage.pointerMove({155, 105});
    stage.beginDrag(piece, true);
    // The piece jumps as soon as the drag begins, before any further move: 155 - 50 = 105, with no
    // grab offset kept.
    EXPECT_EQ(piece->x(), 105);
    stage.pointerMove({250, 300});
    EXPECT_EQ(piece->x(), 200);
    EXPECT_EQ(piece->y(), 300);
}

TEST_F(DragFixture, BoundsClampThePosition) {
    stage.pointerMove({150, 100});
    // The bounds are in the parent's coordinates and limit the piece's position, not its far
    // edges. Pointer x 1000 becomes 950 in the area and is cut to 300, and y -50 is raised to 0.
    stage.beginDrag(piece, false, Rect{0, 0, 300, 200});
    stage.pointerMove({1000, -50});
    EXPECT_EQ(piece->x(), 300);
    EXPECT_EQ(piece->y(), 0);
    stage.pointerMove({100, 150});
    EXPECT_EQ(piece->x(), 50);
    EXPECT_EQ(piece->y(), 150);
}

TEST_F(DragFixture, FollowsAtEachFrameWhenTheParentMoves) {
    stage.pointerMove({150, 100});
    stage.beginDrag(piece);
    area->setX(0);
    // The pointer has not moved, but the area has shifted 50 to the left, so the frame raises the
    // piece's x from 100 to 150 to keep it under the pointer.
    stage.tick();
    EXPECT_EQ(piece->x(), 150);
}

TEST_F(DragFixture, DropTargetIsTheTopmostDrawnNodeOtherThanTheDragged) {
    auto slot = boxClip("slot", 300, 300, 40, 40);
    area->insertChild(slot, 0);  // below the piece
    stage.pointerMove({155, 105});
    stage.beginDrag(piece);
    // The slot covers x 350 to 390 and y 300 to 340 on stage. The piece lies above it at the
    // pointer, so the search has to skip the dragged node to find the slot.
    stage.pointerMove({365, 315});  // piece now over the slot, the pointer too
    stage.endDrag();
    ASSERT_NE(stage.dropTarget(), nullptr);
    EXPECT_EQ(stage.dropTarget()->parent(), slot.get());  // the slot's drawn shape
    EXPECT_EQ(stage.dragged(), nullptr);

    stage.pointerMove({155, 105});
    // The pointer need not be over the piece: it rests at (360, 310) on stage after the first
    // drop, so the grab offset is -205 both ways.
    stage.beginDrag(piece);
    stage.pointerMove({700, 500});
    stage.endDrag();
    // A drop over nothing clears the target left by the earlier drag.
    EXPECT_EQ(stage.dropTarget(), nullptr);
}

}  // namespace
}  // namespace tally::stage

namespace tally::stage {
namespace {

// The hand shows over a node that asks for it and over its children, the
// arrow over anything else and once the node is gone or hidden.
TEST_F(ButtonFixture, TheHandShowsOverANodeThatAsksForIt) {
    button->setHandCursor(true);
    auto plain = boxClip("plain", 200, 200, 20, 20);
    stage.addChild(plain);
    // The moves build on each other: into the button, across to its other half, out to the plain
    // box and the empty stage, then back. A cursor state left over from the step before would fail
    // the next check.
    const std::vector<std::pair<Point, bool>> moves = {
        {{105, 105}, true}, {{125, 105}, true}, {{205, 205}, false}, {{5, 5}, false}, {{110, 110}, true}};
    for (const auto& [at, hand] : moves) {
        stage.pointerMove(at);
        EXPECT_EQ(stage.pointerWantsHand(), hand) << at.x << "," << at.y;
    }
    button->setVisible(false);
    // This point still lies within the button's area, so only its being hidden can turn the hand
    // off.
    stage.pointerMove({111, 111});
    EXPECT_FALSE(stage.pointerWantsHand());
}

}  // namespace
}  // namespace tally::stage
