#include "host/FrameClock.h"

#include <algorithm>

namespace tally::host {

bool FrameClock::takeDue(double nowMs, double fps) {
    if (nowMs < nextMs_) return false;
    const double period = 1000.0 / std::max(fps, 1.0);
    nextMs_ += period;
    if (nowMs - nextMs_ > kMaxLagFrames * period) nextMs_ = nowMs + period;
    return true;
}

}  // namespace tally::host
