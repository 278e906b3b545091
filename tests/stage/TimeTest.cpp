/*
 * Steps the stage's clock by hand and checks timers, tweens and the order of work within a frame,
 * then seeded random numbers, the app host and the debug log. No test waits for real time: tick()
 * runs one frame and advance() the frames that fit into the given milliseconds. The frame length
 * follows from the rate given to the stage, so a rate of 10 makes 100 ms frames. The timing tests
 * queue their work first, then step and compare what the callbacks recorded.
 */
#include <gtest/gtest.h>

#include "StageTestSupport.h"

namespace tally::stage {
namespace {

TEST(Timers, FireInDueOrderAtTheFirstFrameAtOrAfterTheirTime) {
    Stage stage(100, 100, 25);  // 40 ms frames
    std::vector<std::string> log;
    stage.startTimer(100, [&] { log.push_back("b@" + std::to_string(stage.framesRun())); });
    stage.startTimer(90, [&] { log.push_back("a@" + std::to_string(stage.framesRun())); });
    TimerId cancelled = stage.startTimer(50, [&] { log.push_back("never"); });
    stage.cancelTimer(cancelled);
    EXPECT_FALSE(stage.timerPending(cancelled));
    stage.advance(80);
    EXPECT_TRUE(log.empty());
    stage.tick();  // 120 ms: both due in this frame
    // The count still reads 2 inside the third frame, as it covers finished frames only. The 90 ms
    // timer runs first although it was started second.
    EXPECT_EQ(log, (std::vector<std::string>{"a@2", "b@2"}));
}

TEST(Timers, SecondBasedTimersAreNotLostToRounding) {
    Stage stage(100, 100, 24);
    bool fired = false;
    stage.startTimer(1000, [&] { fired = true; });
    for (int i = 0; i < 23; ++i) stage.tick();
    EXPECT_FALSE(fired);
    // 1000/24 has no exact binary form, so 24 added steps may end slightly below 1000. The timer
    // must still fire here and not one frame late.
    stage.tick();  // 24 frames of 1000/24 ms
    EXPECT_TRUE(fired);
}

TEST(Timers, TimerStartedInAHandlerWaitsForALaterFrame) {
    Stage stage(100, 100, 10);
    int inner = 0;
    // The inner timer is due the moment it starts. If the same frame picked it up, a handler that
    // restarts itself with no delay would keep that frame from ending.
    stage.startTimer(0, [&] { stage.startTimer(0, [&] { ++inner; }); });
    stage.tick();
    EXPECT_EQ(inner, 0);
    stage.tick();
    EXPECT_EQ(inner, 1);
}

TEST(Timers, ClosedOwnerNeverFiresAndNodesNeedAStage) {
    Stage stage(100, 100, 10);
    auto scope = std::make_shared<Scope>("m");
    auto node = std::make_shared<Container>();
    node->setScope(scope);
    EXPECT_EQ(node->startTimer(10, [] {}), 0u);  // off stage: no clock
    stage.addChild(node);
    int fired = 0;
    node->startTimer(10, [&] { ++fired; });
    stage.startTimer(
        10, [&] { ++fired; }, scope);
    // One timer is tied to the scope through its node, the other by the argument. Both are still
    // pending, so the close has to silence each of them.
    scope->close();
    stage.advance(500);
    EXPECT_EQ(fired, 0);
}

TEST(Frame, PhasesRunInTheDocumentedOrder) {
    Stage stage(100, 100, 10);
    std::vector<std::string> order;
    auto clip = std::make_shared<Clip>(testing::emptyFrames(2));
    clip->setFrameAction(1, [&] { order.push_back("arrival action"); });
    clip->setFrameAction(2, [&] { order.push_back("action"); });
    stage.addChild(clip);
    stage.listen(events::kFrameTick,
                 [&](Event&) { order.push_back("frameTick frame " + std::to_string(clip->frame())); });
    stage.startTimer(0, [&] { order.push_back("timer"); });
    TweenSettings tween;
    tween.set = [&](double) { order.push_back("tween"); };
    tween.durationMs = 1000;
    stage.startTween(tween);
    stage.post([&] { order.push_back("deferred"); });
    stage.tick();
    // By the time frameTick is heard the clip already stands on frame 2, but that frame's action
    // runs only after the listeners.
    EXPECT_EQ(order, (std::vector<std::string>{"arrival action", "frameTick frame 2", "action", "timer",
                                               "tween", "deferred"}));
}

TEST(Tweens, RunFromTheStartValueToTheExactTarget) {
    Stage stage(100, 100, 10);  // 100 ms frames
    double value = 2;
    bool done = false;
    TweenSettings tween;
    tween.get = [&] { return value; };
    tween.set = [&](double v) { value = v; };
    tween.to = 12;
    tween.durationMs = 400;
    tween.onComplete = [&] { done = true; };
    stage.startTween(tween);
    stage.tick();
    // 2 + (12 - 2) * 100 / 400 = 4.5.
    EXPECT_DOUBLE_EQ(value, 4.5);  // linear, a quarter of the way
    // Two whole frames fit into 250 ms, which brings the tween to 300 of its 400 ms; the next tick
    // completes it.
    stage.advance(250);
    EXPECT_FALSE(done);
    stage.tick();
    // Compared exactly, so the last step must land on the target itself and not on a rounded value
    // near it.
    EXPECT_EQ(value, 12);
    EXPECT_TRUE(done);

    // Cancel, and a closed owner, both stop it where it stands.
    TweenId id = stage.startTween(tween);
    stage.tick();
    stage.cancelTween(id);
    auto scope = std::make_shared<Scope>("m");
    // A new target away from the current 12, so a tween that survived the close would visibly
    // change the value.
    tween.to = 0;
    stage.startTween(tween, scope);
    double before = value;
    scope->close();
    stage.advance(1000);
    EXPECT_EQ(value, before);
}

TEST(Services, RandomIsSeededAndAppHostRequestsPassThrough) {
    Stage a(10, 10), b(10, 10);
    a.seedRandom(42);
    b.seedRandom(42);
    for (int i = 0; i < 5; ++i) {
        double r = a.random();
        EXPECT_EQ(r, b.random());
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 1);
    }

    struct Host : AppHost {
        bool full = false, quitted = false;
        void setFullScreen(bool on) override { full = on; }
        bool fullScreen() const override { return full; }
        void quit() override { quitted = true; }
    } host;
    a.requestFullScreen(true);  // no host: nothing happens
    EXPECT_FALSE(a.fullScreen());
    a.setAppHost(&host);
    a.requestFullScreen(true);
    a.requestQuit();
    EXPECT_TRUE(a.fullScreen());
    EXPECT_TRUE(host.quitted);

    std::vector<std::string> lines;
    debuglog::write("dropped");
    debuglog::setSink([&](std::string_view l) { lines.emplace_back(l); });
    debuglog::write("kept");
    // The sink refers to the local `lines`, so it has to be removed before the test returns, or a
    // later write would reach a destroyed vector.
    debuglog::setSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"kept"}));
}

}  // namespace
}  // namespace tally::stage
