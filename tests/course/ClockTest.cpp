#include <gmock/gmock.h>

#include "Codes/Clock_Main.h"
#include "engine/EngineTestKit.h"

namespace tally::enginetest {
namespace {

using Codes::Clock_Main;
using Variant = Clock_Main::Variant;

// A clock at (100, 100) on the stage with its hands' pivots at (100, 100)
// and (300, 100) in its own coordinates, each hand a 120 x 120 square
// around its pivot.
class ClockTest : public EngineTest, public ::testing::WithParamInterface<Variant> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        clock = std::make_shared<Clock_Main>(frames(1), GetParam());
        for (int i = 0; i < 2; ++i) {
            hands[i] = clip(1, "btn" + std::to_string(i));
            hands[i]->addChild(square(120, -60, -60));
            hands[i]->setPosition(100 + 200 * i, 100);
            clock->addChild(hands[i]);
        }
        clock->setPosition(100, 100);
        stage.addChild(clock);
    }
    // Pointer at an offset from hand i's pivot, in stage coordinates.
    void pointNear(int i, double dx, double dy) { stage.pointerMove({200 + 200.0 * i + dx, 200 + dy}); }
    void grab(int i) {
        pointNear(i, 0, -30);
        stage.pointerDown();
    }

    std::shared_ptr<Clock_Main> clock;
    stage::ClipPtr hands[2];
};

TEST_P(ClockTest, PressedHandPointsAtThePointer) {
    ASSERT_EQ(clock->btns.size(), 2u);
    grab(0);
    const std::vector<std::pair<stage::Point, double>> cases = {
        {{0, -40}, 0}, {{50, 0}, 90}, {{0, 40}, 180}, {{-40, 0}, -90}, {{30, 30}, 135}};
    for (const auto& [offset, rotation] : cases) {
        pointNear(0, offset.x, offset.y);
        stage.tick();
        EXPECT_NEAR(hands[0]->rotation(), rotation, 1e-9) << offset.x << "," << offset.y;
    }
    EXPECT_EQ(hands[1]->rotation(), 0) << "one hand never moves the other";
    pointNear(0, 50, 0);
    stage.pointerUp();  // before the next frame: the hand has not caught up
    pointNear(0, 0, 40);
    stage.tick();
    EXPECT_NEAR(hands[0]->rotation(), 135, 1e-9) << "released: it keeps its rotation";
}

TEST_P(ClockTest, LeavingTheHandWhilePressed) {
    grab(0);
    pointNear(0, 40, 0);
    stage.tick();
    pointNear(0, 0, 100);  // off the hand, still pressed
    stage.tick();
    if (GetParam() == Variant::StopsOnPointerOut) {
        EXPECT_NEAR(hands[0]->rotation(), 90, 1e-9);
        EXPECT_EQ(clock->turning(), nullptr);
        pointNear(0, -40, 0);
        stage.tick();
        EXPECT_NEAR(hands[0]->rotation(), 90, 1e-9) << "back over the hand, not turning again";
        return;
    }
    EXPECT_NEAR(hands[0]->rotation(), 180, 1e-9) << "it follows off the hand while pressed";
    stage.pointerUp();  // released off the hand: the turn ends there too
    pointNear(0, -100, 0);
    stage.tick();
    EXPECT_NEAR(hands[0]->rotation(), 180, 1e-9);
}

TEST_P(ClockTest, PressingTheOtherHandStopsTheFirst) {
    grab(0);
    pointNear(0, 0, 100);
    stage.tick();
    stage.pointerUp();  // off the hand (variant 2 keeps turning hand 0)
    double first = hands[0]->rotation();
    grab(1);
    pointNear(1, 40, 0);
    stage.tick();
    EXPECT_NEAR(hands[1]->rotation(), 90, 1e-9);
    EXPECT_EQ(hands[0]->rotation(), first);
    EXPECT_EQ(clock->turning(), hands[1].get());
    stage.pointerUp();  // over hand 1: nothing turns any more
    pointNear(1, 0, 40);
    stage.tick();
    EXPECT_NEAR(hands[1]->rotation(), 90, 1e-9);
    EXPECT_EQ(hands[0]->rotation(), first);
}

INSTANTIATE_TEST_SUITE_P(Variants, ClockTest,
                         ::testing::Values(Variant::StopsOnPointerOut, Variant::StopsOnRelease),
                         [](const auto& p) {
                             return p.param == Variant::StopsOnPointerOut ? "StopsOnPointerOut"
                                                                          : "StopsOnRelease";
                         });

}  // namespace
}  // namespace tally::enginetest
