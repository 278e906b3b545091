// Cost of the SDL host's loop when nothing changes: one frame of an idle
// stage (tick, no drawing), and the same with one small change drawn.
// Runs under SDL's dummy video driver.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "host/SdlHost.h"
#include "stage/Clip.h"
#include "stage/Leaves.h"
#include "stage/VectorShape.h"

namespace {

using namespace tally;

stage::NodePtr square(double x, double y) {
    stage::VectorPath p;
    using K = stage::PathSegment::Kind;
    p.segments = {{K::MoveTo, {{0, 0}}},
                  {K::LineTo, {{40, 0}}},
                  {K::LineTo, {{40, 40}}},
                  {K::LineTo, {{0, 40}}},
                  {K::Close, {}}};
    p.fill.kind = stage::Paint::Kind::Solid;
    p.fill.rgb = 0x4488CC;
    auto clip = std::make_shared<stage::Clip>();
    clip->addChild(std::make_shared<stage::ShapeNode>(
        std::make_shared<stage::VectorShape>(std::vector<stage::VectorPath>{p})));
    clip->setPosition(x, y);
    return clip;
}

// A stage of `nodes` stopped clips, each showing a square, hosted in a
// 1024 x 768 window on a clock that moves one frame per iteration.
struct Fixture {
    explicit Fixture(int nodes) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        for (int i = 0; i < nodes; ++i) {
            auto n = square(20 + (i % 20) * 48, 20 + (i / 20) * 48);
            static_cast<stage::Clip&>(*n).stop();
            stage.addChild(n);
            clips.push_back(n);
        }
        host::SdlHostOptions options;
        options.windowed = true;
        options.clock = [this] { return nowMs; };
        host = std::make_unique<host::SdlHost>(stage, options);
        host->step(0);  // the first, full picture
    }
    void frame() {
        nowMs += stage.frameDurationMs();
        host->step(0);
    }
    double nowMs = 0;
    stage::Stage stage{1024, 768, 24};
    std::vector<stage::NodePtr> clips;
    std::unique_ptr<host::SdlHost> host;
};

void BM_IdleFrame(benchmark::State& state) {
    Fixture f(int(state.range(0)));
    for (auto _ : state) f.frame();
    state.counters["draws"] = double(f.host->drawCount());
}
BENCHMARK(BM_IdleFrame)->Arg(10)->Arg(300);

void BM_FrameWithOneMove(benchmark::State& state) {
    Fixture f(int(state.range(0)));
    double x = 0;
    for (auto _ : state) {
        f.clips[0]->setX(x = x > 100 ? 0 : x + 1);
        f.frame();
    }
}
BENCHMARK(BM_FrameWithOneMove)->Arg(10)->Arg(300);

}  // namespace
