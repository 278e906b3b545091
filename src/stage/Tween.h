// Easing curves and property tweens.
#pragma once

#include <cstdint>
#include <functional>

namespace tally::stage {

// An easing maps elapsed time t in [0, d] to a value from b by change c.
using Easing = std::function<double(double t, double b, double c, double d)>;

namespace easing {
double linear(double t, double b, double c, double d);
double quadOut(double t, double b, double c, double d);
// Elastic ease-out; amplitude 1 and period 0.3 * d unless given.
double elasticOut(double t, double b, double c, double d, double amplitude = 0, double period = 0);
}  // namespace easing

struct TweenSettings {
    std::function<double()> get;      // read the start value when the tween starts
    std::function<void(double)> set;  // write each step
    double to = 0;
    double durationMs = 0;
    Easing ease = easing::linear;
    std::function<void()> onComplete;
};

using TweenId = std::uint64_t;

}  // namespace tally::stage
