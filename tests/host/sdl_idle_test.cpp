// The SDL host's sleep while the stage is idle, under the dummy video driver
// on a clock the tests move by hand: each "sleep" moves the clock by the wait
// the host asks for, as SDL's wait would when no event comes.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>

#include "host/QuitSignals.h"
#include "host/SdlHost.h"
#include "stage/Clip.h"
#include "stage/Leaves.h"
#include "stage/VectorShape.h"

namespace tally::host {
namespace {

constexpr double kFrameMs = 1000.0 / 24;

stage::ClipPtr boxClip() {
    stage::VectorPath square;
    square.segments = {{stage::PathSegment::Kind::MoveTo, {{0, 0}}},
                       {stage::PathSegment::Kind::LineTo, {{100, 0}}},
                       {stage::PathSegment::Kind::LineTo, {{100, 100}}},
                       {stage::PathSegment::Kind::LineTo, {{0, 100}}},
                       {stage::PathSegment::Kind::Close, {}}};
    square.fill.kind = stage::Paint::Kind::Solid;
    auto clip = std::make_shared<stage::Clip>();
    clip->addChild(std::make_shared<stage::ShapeNode>(
        std::make_shared<stage::VectorShape>(std::vector<stage::VectorPath>{square})));
    return clip;
}

class SdlIdleTest : public ::testing::Test {
protected:
    void SetUp() override {
        SdlHostOptions options;
        options.windowed = true;
        options.clock = [this] { return nowMs; };
        host = std::make_unique<SdlHost>(stage, options);
        stage.addChild(box);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }               // the window's own start-up events
        host->step(0);  // the first frame and picture
        host->step(0);
    }

    // One loop iteration that sleeps as long as the host asks, when it asks.
    void sleepStep() {
        if (const auto wait = host->idleWaitMs()) nowMs += *wait;
        host->step(0);
    }
    void runUntil(double ms) {
        while (nowMs < ms) {
            const double before = nowMs;
            sleepStep();
            if (nowMs == before) nowMs += kFrameMs;  // a busy frame: the next one
        }
    }
    void pushClick(int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = SDL_GetWindowID(host->window().sdlWindow());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        }
    }

    double nowMs = 0;
    stage::Stage stage{1024, 768, 24};
    stage::ClipPtr box = boxClip();
    std::unique_ptr<SdlHost> host;
};

TEST_F(SdlIdleTest, AnIdleStageDrawsNothingAndTicksRarely) {
    ASSERT_EQ(host->drawCount(), 1u);
    const auto ticks = host->frameTicks();
    const auto frames = stage.framesRun();
    ASSERT_EQ(host->idleWaitMs(), SdlHost::kMaxIdleWaitMs);
    runUntil(60000);
    EXPECT_EQ(host->drawCount(), 1u);
    EXPECT_LE(host->frameTicks() - ticks, 7u) << "one frame for each longest sleep";
    // The stage's clock kept real time: the skipped frames count.
    EXPECT_NEAR(double(stage.framesRun() - frames), 60000 / kFrameMs, 1.5);
    EXPECT_NEAR(stage.now() - kFrameMs, nowMs, kFrameMs);
}

TEST_F(SdlIdleTest, WorkOrAChangeToDrawKeepsTheFrameRate) {
    box->setX(10);
    EXPECT_EQ(host->idleWaitMs(), std::nullopt) << "a change waits for its frame";
    runUntil(200);
    EXPECT_EQ(host->drawCount(), 2u);
    ASSERT_TRUE(host->idleWaitMs());

    int frames = 0;
    stage.listen(stage::events::kFrameTick, [&](stage::Event&) { ++frames; });
    EXPECT_EQ(host->idleWaitMs(), std::nullopt);
    runUntil(nowMs + 1000);
    EXPECT_NEAR(frames, 24, 1);
}

TEST_F(SdlIdleTest, ATimerFiresOnTime) {
    runUntil(5000);  // long idle first
    const double started = nowMs;
    std::optional<double> firedAt;
    stage.startTimer(1000, [&] { firedAt = nowMs; });
    const auto ticks = host->frameTicks();
    runUntil(started + 3000);
    ASSERT_TRUE(firedAt);
    EXPECT_GE(*firedAt, started + 1000 - kFrameMs);
    EXPECT_LE(*firedAt, started + 1000 + kFrameMs);
    EXPECT_LE(host->frameTicks() - ticks, 3u);
}

TEST_F(SdlIdleTest, InputWakesItAtOnceAndCountsFromThePresent) {
    runUntil(5000);
    // A click after a long sleep starts a timer: it counts from the click.
    std::optional<double> clickedAt, firedAt;
    box->listen(stage::events::kClick, [&](stage::Event&) {
        clickedAt = nowMs;
        box->setX(200);
        stage.startTimer(1000, [&] { firedAt = nowMs; });
    });
    nowMs += 2000;  // asleep for two seconds, then the click comes
    pushClick(50, 50);
    const auto started = std::chrono::steady_clock::now();
    host->step(60000);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "did not sleep on";
    ASSERT_TRUE(clickedAt);
    EXPECT_EQ(host->idleWaitMs(), std::nullopt) << "the click owes a frame";
    const auto draws = host->drawCount();
    runUntil(nowMs + kFrameMs + 1);
    EXPECT_EQ(host->drawCount(), draws + 1) << "the change shows with the next frame";
    runUntil(nowMs + 2000);
    ASSERT_TRUE(firedAt);
    EXPECT_NEAR(*firedAt - *clickedAt, 1000, kFrameMs);
}

TEST_F(SdlIdleTest, WakesForOutsideWorkAndSignals) {
    double soundEnd = 300;
    host->setNextWake([&]() -> std::optional<double> { return soundEnd - nowMs; });
    const auto wait = host->idleWaitMs();
    ASSERT_TRUE(wait);
    EXPECT_GE(nowMs + *wait, soundEnd);
    EXPECT_LT(nowMs + *wait, soundEnd + kFrameMs) << "the first frame at or after the end";
    host->setNextWake({});

    QuitSignals::reset();
    std::raise(SIGTERM);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(host->step(60000));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "did not sleep on";
    QuitSignals::reset();
}

}  // namespace
}  // namespace tally::host
