// When the next frame of the SDL host falls due. Frames are due every
// 1000 / fps ms on a fixed grid, so the rate does not drift with the time
// the loop spends; a loop that falls far behind (a stall, a suspended
// machine) skips the missed frames instead of running them in a burst.
#pragma once

#include <cstdint>

namespace tally::host {

class FrameClock {
public:
    // How many frames late the loop may run before missed frames are dropped.
    static constexpr double kMaxLagFrames = 4;
    static double periodMs(double fps);

    // The first frame is due at `startMs`.
    explicit FrameClock(double startMs = 0) : nextMs_(startMs) {}

    // Milliseconds from `nowMs` until the next frame is due (0 when due).
    double msUntilDue(double nowMs) const { return nowMs >= nextMs_ ? 0 : nextMs_ - nowMs; }
    // True when a frame is due at `nowMs`; the frame then counts as taken and
    // the next one is scheduled `1000 / fps` later.
    bool takeDue(double nowMs, double fps);
    double nextDueMs() const { return nextMs_; }

    // How many frames of the grid are due at `nowMs` (0 before the next one).
    std::uint64_t dueFrames(double nowMs, double fps) const;
    // Moves the grid `frames` frames on, as if they had been taken.
    void skip(std::uint64_t frames, double fps);
    // Milliseconds from `nowMs` until the first frame of the grid at or
    // after `atMs` (a frame due then counts, within rounding).
    double msUntilFrameAt(double nowMs, double atMs, double fps) const;

private:
    double nextMs_;
};

}  // namespace tally::host
