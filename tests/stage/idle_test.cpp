// The idle query and the skipping of idle frames: a host sleeps through the
// frames that would do nothing, and the clock still reads as if they ran.
#include <gtest/gtest.h>

#include "StageTestSupport.h"

namespace tally::stage {
namespace {

using testing::boxClip;
using testing::emptyFrames;

// One stage set-up and the wait it should report: no value when nothing is waiting, 0 when the
// next frame has work, otherwise the milliseconds until a timer is due.
struct IdleCase {
    const char* name;
    std::function<void(Stage&)> setUp;
    std::optional<double> msUntilWork;
};

// A clip of `frames` frames inside a container on stage.
ClipPtr nestedClip(Stage& stage, int frames) {
    auto holder = std::make_shared<Container>();
    auto clip = std::make_shared<Clip>(emptyFrames(frames));
    holder->addChild(clip);
    stage.addChild(holder);
    stage.tick();  // the arrival's frame 1 action phase is behind it
    return clip;
}

// The scope is closed before a node receives it, so the node counts as belonging to an unloaded
// module from the start.
ScopePtr closedScope() {
    auto scope = std::make_shared<Scope>("unloaded");
    scope->close();
    return scope;
}

TEST(Idle, WhatKeepsTheNextFrameBusy) {
    const std::vector<IdleCase> cases = {
        {"empty stage", [](Stage&) {}, std::nullopt},
        {"stopped clip of several frames", [](Stage& s) { nestedClip(s, 5)->stop(); }, std::nullopt},
        {"playing clip of one frame", [](Stage& s) { nestedClip(s, 1); }, std::nullopt},
        {"playing clip of several frames", [](Stage& s) { nestedClip(s, 5); }, 0.0},
        {"playing clip of a closed module",
         [](Stage& s) {
             auto clip = std::make_shared<Clip>(emptyFrames(5));
             clip->setScope(closedScope());
             s.addChild(clip);
             // Gets the arrival's frame 1 phase out of the way, as nestedClip does. What remains
             // is a playing clip of five frames, which would report 0 if its scope were open.
             s.tick();
         },
         std::nullopt},
        {"playing clip off stage", [](Stage&) { std::make_shared<Clip>(emptyFrames(5)); }, std::nullopt},
        {"frameTick listener deep down",
         [](Stage& s) { nestedClip(s, 1)->listen(events::kFrameTick, [](Event&) {}); }, 0.0},
        {"frameTick listener on the stage", [](Stage& s) { s.listen(events::kFrameTick, [](Event&) {}); },
         0.0},
        {"frameTick listener of a closed module",
         [](Stage& s) {
             auto node = boxClip("closed", 0, 0);
             node->setScope(closedScope());
             node->listen(events::kFrameTick, [](Event&) {});
             s.addChild(node);
             s.tick();
         },
         std::nullopt},
        {"frameTick listener whose owner is gone",
         [](Stage& s) {
             ListenerOwner owner;
             s.listen(
                 events::kFrameTick, [](Event&) {}, owner);
             // The listener was registered under the owner's earlier state, so after renew() it no
             // longer makes the frame busy.
             owner.renew();
         },
         std::nullopt},
        {"frame action due on arrival",
         [](Stage& s) {
             auto clip = std::make_shared<Clip>();
             // No tick follows here, unlike in the closed module cases: the pending frame 1 action
             // is itself the work being tested.
             clip->setFrameAction(1, [] {});
             s.addChild(clip);
         },
         0.0},
        {"tween running",
         [](Stage& s) {
             TweenSettings tween;
             tween.to = 1;
             tween.durationMs = 300;
             s.startTween(tween);
         },
         0.0},
        {"timer due in 500 ms", [](Stage& s) { s.startTimer(500, [] {}); }, 500.0},
        {"earliest of two timers",
         [](Stage& s) {
             s.startTimer(900, [] {});
             // The nearer timer is started second, so an answer taken from the first one started
             // would be 900.
             s.startTimer(250, [] {});
         },
         250.0},
        {"deferred work", [](Stage& s) { s.post([] {}); }, 0.0},
        {"drag under way",
         [](Stage& s) {
             auto node = boxClip("dragged", 0, 0);
             s.addChild(node);
             s.beginDrag(node);
         },
         0.0},
    };
    for (const IdleCase& c : cases) {
        // A fresh stage for each row keeps timers, listeners and drags of one case out of the
        // next.
        Stage stage(200, 200, 24);
        c.setUp(stage);
        EXPECT_EQ(stage.msUntilWork(), c.msUntilWork) << c.name;
    }
}

TEST(Idle, WorkThatEndsLeavesTheStageIdle) {
    Stage stage(200, 200, 25);  // 40 ms frames
    auto clip = nestedClip(stage, 3);
    ASSERT_EQ(stage.msUntilWork(), 0.0);
    // showFrame() also stops the clip, so its three frames no longer need ticks.
    clip->showFrame(1);
    EXPECT_EQ(stage.msUntilWork(), std::nullopt);

    TweenSettings tween;
    tween.to = 1;
    tween.durationMs = 80;
    stage.startTween(tween);
    // At 40 ms the 80 ms tween is only halfway, so the stage still has to report work.
    stage.tick();
    EXPECT_EQ(stage.msUntilWork(), 0.0);
    stage.tick();  // 80 ms: the tween ends
    EXPECT_EQ(stage.msUntilWork(), std::nullopt);

    auto node = boxClip("dragged", 0, 0);
    stage.addChild(node);
    stage.beginDrag(node);
    stage.endDrag();
    // Lets whatever the node's arrival and the released drag left behind run before the stage is
    // asked again.
    stage.tick();
    EXPECT_EQ(stage.msUntilWork(), std::nullopt);

    // A timer's wait shrinks with the clock.
    stage.startTimer(100, [] {});
    stage.tick();
    EXPECT_DOUBLE_EQ(*stage.msUntilWork(), 60);
}

// Skipping idle frames leaves the stage where ticking through them would:
// the same clock, the same frame count, the timer in the same frame.
TEST(Idle, SkippingFramesMatchesTickingThem) {
    // At 24 frames a second, 1000 and 500 ms are exactly 24 and 12 frames, where rounding could
    // shift the timer by one frame. 37 ms falls within the first frame of about 41.7 ms, so there
    // is nothing to skip.
    for (double timerMs : {1000.0, 37.0, 500.0}) {
        Stage ticked(200, 200, 24), skipped(200, 200, 24);
        std::optional<std::uint64_t> firedTicked, firedSkipped;  // frames run before it fired
        ticked.startTimer(timerMs, [&] { firedTicked = ticked.framesRun(); });
        skipped.startTimer(timerMs, [&] { firedSkipped = skipped.framesRun(); });
        // The limit of 100 frames is over 4 seconds of stage time, enough for the longest timer,
        // and ends the loop if the timer fails to fire. The assertion then guards the optional,
        // which is read below.
        for (int i = 0; i < 100 && !firedTicked; ++i) ticked.tick();
        ASSERT_TRUE(firedTicked);

        // The limit is far beyond the timer, so the timer alone decides where skipping stops.
        const std::uint64_t n = skipped.skipIdle(100000);
        EXPECT_EQ(n, *firedTicked) << "stops before the timer's frame, " << timerMs;
        EXPECT_EQ(skipped.skipIdle(5), 0u) << "the timer's frame is not idle";
        // This single real frame has to fire the timer with the same clock and count as the stage
        // that ticked all the way.
        skipped.tick();
        EXPECT_EQ(firedSkipped, firedTicked) << timerMs;
        EXPECT_EQ(skipped.now(), ticked.now()) << timerMs;
        EXPECT_EQ(skipped.framesRun(), ticked.framesRun()) << timerMs;
    }
}

TEST(Idle, SkipsOnlyWhileNothingWaits) {
    Stage stage(200, 200, 25);
    // With nothing waiting, the whole limit is used: 250 frames of 40 ms put the clock at 10000.
    EXPECT_EQ(stage.skipIdle(250), 250u);
    EXPECT_DOUBLE_EQ(stage.now(), 10000);
    EXPECT_EQ(stage.framesRun(), 250u);

    // The schedule moved with the clock: the next frame is one frame on.
    int frames = 0;
    stage.listen(events::kFrameTick, [&](Event&) { ++frames; });
    EXPECT_EQ(stage.skipIdle(10), 0u);
    stage.advance(40);
    // Exactly one frame shows that the skipped time left no overdue frames to catch up on and no
    // extra delay.
    EXPECT_EQ(frames, 1);
    EXPECT_DOUBLE_EQ(stage.now(), 10040);

    Stage busy(200, 200, 25);
    busy.post([] {});
    EXPECT_EQ(busy.skipIdle(10), 0u);
    // A refused skip has to leave the clock untouched as well as return 0.
    EXPECT_EQ(busy.now(), 0);
}

}  // namespace
}  // namespace tally::stage
