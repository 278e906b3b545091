// The point test of a large drawing (the drawing board's one stroke node)
// goes through a grid of its segments; it must answer exactly as testing
// every segment would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "stage/Leaves.h"

namespace tally::enginetest {
namespace {

struct Segment {
    stage::Point a, b;
    double reach;
};

double distance(stage::Point p, const Segment& s) {
    double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? std::clamp(((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (s.a.x + t * dx), p.y - (s.a.y + t * dy));
}

// Strokes of short and long segments in changing styles, recorded beside
// the drawing.
class StrokeRecorder {
public:
    explicit StrokeRecorder(stage::Strokes& g) : g_(g) {}
    void style(double thickness) {
        g_.setLineStyle(thickness, 0x112233);
        reach_ = std::max(thickness / 2, 1.0);
    }
    void move(stage::Point p) {
        g_.moveTo(p.x, p.y);
        pen_ = p;
    }
    void line(stage::Point p) {
        g_.lineTo(p.x, p.y);
        segments.push_back({pen_, p, reach_});
        pen_ = p;
    }
    bool hitsAny(stage::Point p) const {
        return std::any_of(segments.begin(), segments.end(),
                           [&](const Segment& s) { return distance(p, s) <= s.reach; });
    }
    std::vector<Segment> segments;

private:
    stage::Strokes& g_;
    stage::Point pen_;
    double reach_ = 1;
};

void scribble(StrokeRecorder& r, std::mt19937& rng, int strokes, int length) {
    std::uniform_real_distribution<double> pos(-50, 1100), step(-25, 25), size(0, 16);
    for (int s = 0; s < strokes; ++s) {
        r.style(size(rng));
        stage::Point p{pos(rng), pos(rng)};
        r.move(p);
        for (int k = 0; k < length; ++k) {
            if (k % 97 == 0) r.style(size(rng));  // a style change inside a stroke
            p = k % 50 == 49 ? stage::Point{pos(rng), pos(rng)}
                             : stage::Point{p.x + step(rng), p.y + step(rng)};
            r.line(p);
        }
    }
}

int mismatches(const stage::Strokes& g, const StrokeRecorder& r, std::mt19937& rng, int probes) {
    std::uniform_real_distribution<double> pos(-80, 1150);
    int wrong = 0;
    for (int i = 0; i < probes; ++i) {
        stage::Point p{pos(rng), pos(rng)};
        if (g.hitsStroke(p) != r.hitsAny(p)) ++wrong;
        // Points close to a segment's edge, where a coarse index would err.
        const Segment& s = r.segments[static_cast<std::size_t>(i) % r.segments.size()];
        stage::Point edge{s.b.x + s.reach * 0.999, s.b.y};
        if (g.hitsStroke(edge) != r.hitsAny(edge)) ++wrong;
        stage::Point beyond{s.b.x + s.reach * 1.001 + 1e-9, s.b.y};
        if (g.hitsStroke(beyond) != r.hitsAny(beyond)) ++wrong;
    }
    return wrong;
}

TEST(StrokeHitTest, LargeDrawingsAnswerAsEverySegmentWould) {
    stage::Strokes g;
    StrokeRecorder r(g);
    std::mt19937 rng(7);
    scribble(r, rng, 2, 100);  // small: tested run by run
    EXPECT_EQ(mismatches(g, r, rng, 300), 0);
    scribble(r, rng, 20, 300);  // large: through the grid
    EXPECT_EQ(mismatches(g, r, rng, 1000), 0);
    scribble(r, rng, 5, 300);  // grown after the grid was built
    EXPECT_EQ(mismatches(g, r, rng, 1000), 0);

    g.clear();
    EXPECT_FALSE(g.hitsStroke(r.segments.front().a));
    StrokeRecorder again(g);
    scribble(again, rng, 10, 100);
    EXPECT_EQ(mismatches(g, again, rng, 2000), 0);
}

TEST(StrokeHitTest, FarAndBrokenCoordinatesNeverCrash) {
    stage::Strokes g;
    StrokeRecorder r(g);
    std::mt19937 rng(3);
    scribble(r, rng, 3, 100);
    r.line({1e15, -1e15});
    r.line({std::nan(""), 5});
    r.line({0, 0});
    stage::Point onFar{r.segments[300].a.x + 4e14, r.segments[300].a.y - 4e14};
    EXPECT_EQ(g.hitsStroke(onFar), r.hitsAny(onFar)) << "a far segment is still tested";
    EXPECT_FALSE(g.hitsStroke({std::nan(""), std::nan("")}));
    EXPECT_FALSE(g.hitsStroke({1e300, 1e300}));
}

}  // namespace
}  // namespace tally::enginetest
