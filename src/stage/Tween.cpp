/*
 * Computes eased values from b to b + c over duration d. Time is not clamped in the linear and
 * quadratic curves, so callers keep t within the duration.
 */
#include "stage/Tween.h"

#include <cmath>
#include <numbers>

namespace tally::stage::easing {

double linear(double t, double b, double c, double d) {
    return d <= 0 ? b + c : b + c * t / d;
}

double quadOut(double t, double b, double c, double d) {
    if (d <= 0) return b + c;
    t /= d;
    return -c * t * (t - 2) + b;
}

double elasticOut(double t, double b, double c, double d, double amplitude, double period) {
    if (t <= 0) return b;
    if (d <= 0) return b + c;
    t /= d;
    if (t >= 1) return b + c;
    double p = period > 0 ? period : d * 0.3;
    double a = amplitude;
    double s;
    if (a == 0 || a < std::abs(c)) {
        a = c;
        s = p / 4;
    } else {
        // The phase shift makes the sine term start at -c, so the curve begins at b. An amplitude
        // of at least |c| keeps asin in its domain.
        s = p / (2 * std::numbers::pi) * std::asin(c / a);
    }
    return a * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * std::numbers::pi) / p) + c + b;
}

}  // namespace tally::stage::easing
