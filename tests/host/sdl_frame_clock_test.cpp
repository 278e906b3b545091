#include <gtest/gtest.h>

#include "host/FrameClock.h"

namespace tally::host {
namespace {

// Frames fall on a fixed grid: how many are taken when the loop wakes at
// the given times.
TEST(SdlFrameClock, TakesFramesOnAFixedGrid) {
    FrameClock clock(0);
    int taken = 0;
    // Waking every 7 ms for one second at 24 fps: exactly 24 frames.
    for (double t = 0; t < 1000; t += 7) taken += clock.takeDue(t, 24);
    EXPECT_EQ(taken, 24);
    EXPECT_NEAR(clock.nextDueMs(), 1000, 1e-9);
}

TEST(SdlFrameClock, WaitsUntilTheNextFrame) {
    FrameClock clock(100);
    EXPECT_DOUBLE_EQ(clock.msUntilDue(40), 60);
    EXPECT_FALSE(clock.takeDue(99, 25));
    EXPECT_TRUE(clock.takeDue(100, 25));
    EXPECT_DOUBLE_EQ(clock.msUntilDue(100), 40);
    EXPECT_FALSE(clock.takeDue(139, 25));
}

TEST(SdlFrameClock, CatchesUpALittleButDropsALongStall) {
    FrameClock late(0);
    // 3 frames late: they all run, one per wake-up, to keep animations on time.
    int caughtUp = 0;
    while (late.takeDue(125, 24)) ++caughtUp;
    EXPECT_EQ(caughtUp, 4);

    FrameClock stalled(0);
    // After a 10 s stall one frame runs and the grid starts again from now.
    EXPECT_TRUE(stalled.takeDue(10000, 24));
    EXPECT_FALSE(stalled.takeDue(10000, 24));
    EXPECT_NEAR(stalled.msUntilDue(10000), 1000.0 / 24, 1e-9);
}

}  // namespace
}  // namespace tally::host
