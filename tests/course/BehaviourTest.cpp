/*
 * Drives four stage behaviours in simulated time: a button that grows under the pointer, a
 * background that stays on its second frame after a press, a clip that takes itself off at a set
 * frame, and a clip that pauses at stages. Each test mixes pointer or playback calls with ticks,
 * which move the clips on by a frame, and then reads scales, frames or parents. The button tests
 * also hold each tick against the elastic easing formula.
 */
#include <gmock/gmock.h>

#include "Codes/behaviours/PressHighlight.h"
#include "Codes/behaviours/StagedReveal.h"
#include "Codes/behaviours/wrong.h"
#include "engine/EngineTestKit.h"
#include "pexa/ButtonBase.h"
#include "stage/Tween.h"

namespace tally::enginetest {
namespace {

using BehaviourTest = EngineTest;

class ButtonBaseTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The square is centred on the origin, so scaling grows it around (200, 200) and a pointer
        // resting there stays on the button.
        button->addChild(square(100, -50, -50));
        button->setPosition(200, 200);
        // Scaled before it joins the stage: the tests expect 0.8 as the remembered base and 0.8 *
        // 1.1 = 0.88 as the grown size.
        button->setScaleX(0.8);
        button->setScaleY(0.8);
        stage.addChild(button);
    }
    // Ticks until `ms` after `start`, checking the curve on the way.
    double runCurve(double start, double from, double to, double untilMs, double* peak = nullptr) {
        // 24 ticks make 1000 ms; without the slack, a sum rounded to just below that would cost a
        // 25th tick.
        while (stage.now() - start < untilMs - 1e-6) {
            stage.tick();
            double t = stage.now() - start;
            // Frame times are sums of 1000/24: the last one may fall a hair short of 1000.
            double expected = t >= 1000 - 1e-6 ? to : stage::easing::elasticOut(t, from, to - from, 1000);
            EXPECT_NEAR(button->scaleX(), expected, 1e-9) << "at " << t << " ms";
            EXPECT_EQ(button->scaleY(), button->scaleX());
            if (peak) *peak = std::max(*peak, button->scaleX());
        }
        return button->scaleX();
    }
    void moveAway() { stage.pointerMove({700, 550}); }

    std::shared_ptr<pexa::ButtonBase> button = std::make_shared<pexa::ButtonBase>(frames(1));
};

TEST_F(ButtonBaseTest, GrowsByATenthAndReturnsAlongTheElasticCurve) {
    EXPECT_DOUBLE_EQ(button->oldx, 0.8);
    EXPECT_DOUBLE_EQ(button->oldy, 0.8);
    EXPECT_TRUE(button->handCursor());
    stage.pointerMove({200, 200});
    double peak = 0;
    EXPECT_DOUBLE_EQ(runCurve(stage.now(), 0.8, 0.88, 1000, &peak), 0.88);
    EXPECT_GT(peak, 0.88) << "the curve overshoots before it settles";
    stage.advance(500);
    EXPECT_DOUBLE_EQ(button->scaleX(), 0.88);

    moveAway();
    EXPECT_DOUBLE_EQ(runCurve(stage.now(), 0.88, 0.8, 1000), 0.8);
}

TEST_F(ButtonBaseTest, PointerLeaveMidGrowthStartsFromTheScaleReached) {
    stage.pointerMove({200, 200});
    double reached = runCurve(stage.now(), 0.8, 0.88, 250);
    ASSERT_NE(reached, 0.8);
    moveAway();
    EXPECT_DOUBLE_EQ(runCurve(stage.now(), reached, 0.8, 1000), 0.8);
    // Two more seconds would expose a growth tween that survived the leave and still pulled the
    // scale towards 0.88.
    stage.advance(2000);
    EXPECT_DOUBLE_EQ(button->scaleX(), 0.8);
}

TEST_F(BehaviourTest, PressHighlightKeepsItsBackgroundPressedUntilAReleaseOverIt) {
    auto button = std::make_shared<Codes::PressHighlight>(frames(2));
    auto bg = clip(2, "bg");
    // Stopped, so that ticks alone cannot change the frame the test reads.
    bg->stop();
    bg->addChild(square(50));
    button->addChild(bg);
    stage.addChild(button);
    stage.tick();
    EXPECT_EQ(button->frame(), 1);

    press(*button);
    EXPECT_EQ(bg->frame(), 2);
    stage.pointerMove({400, 400});
    stage.pointerUp();
    stage.tick();
    EXPECT_EQ(bg->frame(), 2) << "released outside";
    clickOn(*button);
    EXPECT_EQ(bg->frame(), 1);
    EXPECT_FALSE(bg->playing());
}

TEST_F(BehaviourTest, WrongLeavesAtFrame82AndIsNeverDrawnLater) {
    auto root = clip();
    auto mark = std::make_shared<Codes::wrong>(frames(90));
    root->addChild(mark);
    stage.addChild(root);
    bool seenLater = false;
    auto watcher = clip();
    stage.addChild(watcher);
    watcher->listen(stage::events::kFrameTick, [&](stage::Event&) {
        if (mark->onStage() && mark->frame() > 82) seenLater = true;
    });
    for (int i = 0; i < 80; ++i) stage.tick();  // each tick moves the mark one frame on
    EXPECT_EQ(mark->frame(), 81);
    EXPECT_EQ(mark->parent(), root.get());
    stage.tick();
    EXPECT_EQ(mark->parent(), nullptr);
    EXPECT_EQ(mark->frame(), 82);
    // A mark still on stage and playing would pass 82 during these ticks and set the flag.
    for (int i = 0; i < 20; ++i) stage.tick();
    EXPECT_FALSE(seenLater);
}

TEST_F(BehaviourTest, StagedRevealStopsAtItsStagesAndShowsItsSibling) {
    auto parent = clip();
    auto mc1 = clip(1, "mc1");
    auto reveal = std::make_shared<Codes::StagedReveal>(frames(300));
    parent->addChild(reveal);
    parent->addChild(mc1);
    stage.addChild(parent);
    for (int i = 0; i < 5; ++i) stage.tick();
    EXPECT_EQ(reveal->frame(), 1);

    reveal->playFrom(2);
    for (int i = 0; i < 5; ++i) stage.tick();
    EXPECT_EQ(reveal->frame(), 3);

    mc1->setVisible(false);
    reveal->playFrom(4);
    // From frame 4, 283 ticks reach 287; the next one lands on 288, where the sibling appears and
    // the clip stops.
    for (int i = 0; i < 283; ++i) stage.tick();
    EXPECT_EQ(reveal->frame(), 287);
    EXPECT_FALSE(mc1->visible());
    stage.tick();
    EXPECT_EQ(reveal->frame(), 288);
    EXPECT_TRUE(mc1->visible());
    for (int i = 0; i < 5; ++i) stage.tick();
    EXPECT_EQ(reveal->frame(), 288);
}

}  // namespace
}  // namespace tally::enginetest
