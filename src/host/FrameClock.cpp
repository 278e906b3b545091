/*
 * Keeps one number, the due time of the next frame, and moves it along a grid of 1000 / fps ms
 * steps.
 */
#include "host/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace tally::host {

namespace {
constexpr double kEpsilonMs = 1e-6;  // summed frame durations round
}

double FrameClock::periodMs(double fps) {
    return 1000.0 / std::max(fps, 1.0);
}

bool FrameClock::takeDue(double nowMs, double fps) {
    if (nowMs < nextMs_) return false;
    const double period = periodMs(fps);
    nextMs_ += period;
    // At 25 fps (40 ms), a frame due at 0 but taken at 201 leaves the next 161 ms late, over the
    // 160 allowed, so the grid restarts at 241.
    if (nowMs - nextMs_ > kMaxLagFrames * period) nextMs_ = nowMs + period;
    return true;
}

std::uint64_t FrameClock::dueFrames(double nowMs, double fps) const {
    if (nowMs < nextMs_) return 0;
    return std::uint64_t(std::floor((nowMs - nextMs_) / periodMs(fps))) + 1;
}

void FrameClock::skip(std::uint64_t frames, double fps) {
    nextMs_ += double(frames) * periodMs(fps);
}

double FrameClock::msUntilFrameAt(double nowMs, double atMs, double fps) const {
    const double period = periodMs(fps);
    double frame = nextMs_;
    if (atMs > nextMs_) frame += std::ceil((atMs - nextMs_ - kEpsilonMs) / period) * period;
    return std::max(0.0, frame - nowMs);
}

}  // namespace tally::host
