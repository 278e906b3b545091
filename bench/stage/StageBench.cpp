// Costs of the runtime's hot paths on trees of the size the course builds.
#include <benchmark/benchmark.h>

#include <memory>

#include "stage/Clip.h"
#include "stage/Leaves.h"
#include "stage/Stage.h"

namespace tally::stage {
namespace {

// Times hit testing, pointer input, frame advance and freehand strokes on scenes built in memory.
// The two pointer benchmarks share the tree from bigTree, the frame benchmark builds its own stage
// of playing clips, and the stroke benchmarks work on a DrawingNode's Strokes. Scenes are built
// before the timed loops, so the figures cover only the repeated operation.
VectorShapePtr box(double w, double h) {
    VectorPath path;
    path.fill.kind = Paint::Kind::Solid;
    // The right and bottom sides are one cubic curve from (w, 0) to (0, h), so the outline is not
    // made of straight lines alone.
    path.segments = {{PathSegment::Kind::MoveTo, {{0, 0}}},
                     {PathSegment::Kind::LineTo, {{w, 0}}},
                     {PathSegment::Kind::CubicTo, {{w, h / 2}, {w / 2, h}, {0, h}}},
                     {PathSegment::Kind::Close, {}}};
    return std::make_shared<VectorShape>(std::vector<VectorPath>{path});
}

// 40 groups of 25 clips, each clip with one shape: 2,040 nodes below the
// stage, laid out in a grid over a 1000 x 800 stage.
std::unique_ptr<Stage> bigTree() {
    auto stage = std::make_unique<Stage>(1000, 800);
    // One immutable shape serves all 1,000 shape nodes.
    auto art = box(18, 18);
    for (int g = 0; g < 40; ++g) {
        auto group = std::make_shared<Container>();
        // Eight columns and five rows of groups. Each holds 5 x 5 clips spaced 25 by 32, which is
        // exactly 125 by 160, so neighbouring groups tile without overlapping.
        group->setPosition((g % 8) * 125, (g / 8) * 160);
        for (int i = 0; i < 25; ++i) {
            auto clip = std::make_shared<Clip>();
            clip->setPosition((i % 5) * 25, (i / 5) * 32);
            clip->addChild(std::make_shared<ShapeNode>(art));
            group->addChild(clip);
        }
        stage->addChild(group);
    }
    return stage;
}

void BM_HitTarget2000(benchmark::State& state) {
    auto stage = bigTree();
    // A mix of hit and misses: (5, 5) is inside the first shape, while (990, 790) is at (15, 22)
    // in the last clip, below its 18-high shape, and (372, 141) is at (22, 13) in its clip, to the
    // right of the shape.
    Point points[] = {{5, 5}, {510, 400}, {990, 790}, {372, 141}};
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(stage->hitTarget(points[i++ % 4]));
}
BENCHMARK(BM_HitTarget2000);

void BM_PointerMoveAndClick2000(benchmark::State& state) {
    auto stage = bigTree();
    int clicks = 0;
    stage->listen(events::kClick, [&](Event&) { ++clicks; });
    bool flip = false;
    for (auto _ : state) {
        // Alternating targets: every move changes the hover path.
        stage->pointerMove(flip ? Point{5, 5} : Point{510, 400});
        stage->pointerDown();
        stage->pointerUp();
        flip = !flip;
    }
    // Using the count keeps the listener's work observable to the optimiser.
    benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_PointerMoveAndClick2000);

void BM_FrameOf500PlayingClips(benchmark::State& state) {
    Stage stage(1000, 800);
    // A 12-frame symbol whose one child moves on every frame.
    auto timeline = std::make_shared<Timeline>();
    auto art = box(10, 10);
    struct ArtFactory : ChildFactory {
        VectorShapePtr shape;
        NodePtr instantiate() const override { return std::make_shared<ShapeNode>(shape); }
        std::string symbolName() const override { return "Art"; }
    };
    auto factory = std::make_shared<ArtFactory>();
    factory->shape = art;
    for (int f = 0; f < 12; ++f) {
        Frame frame;
        Placement p;
        // Key and factory are the same on all 12 frames, so only the matrix differs from frame to
        // frame: x runs from 0 to 11.
        p.key = 1;
        p.factory = factory;
        p.matrix = Matrix::translation(f, 0);
        frame.placements.push_back(p);
        timeline->frames.push_back(frame);
    }
    for (int i = 0; i < 500; ++i) {
        // All 500 clips share one timeline; 25 columns and 20 rows at 40 apart fill the 1000 x 800
        // stage.
        auto clip = std::make_shared<Clip>(timeline);
        clip->setPosition((i % 25) * 40, (i / 25) * 40);
        stage.addChild(clip);
    }
    // A first tick outside the loop keeps the clips' start out of the measurement.
    stage.tick();
    for (auto _ : state) stage.tick();
}
BENCHMARK(BM_FrameOf500PlayingClips);

void BM_DrawingBoardStrokeHit(benchmark::State& state) {
    // 200 strokes of 2,000 segments; the probe misses them all.
    DrawingNode board;
    Strokes& g = board.strokes();
    for (int s = 0; s < 200; ++s) {
        g.setLineStyle(4, 0);
        g.moveTo(0, s * 4.0);
        // Each stroke zigzags by 1 and ends at x = 1000, so the probe at x = 1200 is far beyond
        // the 4-wide line.
        for (int i = 1; i <= 2000; ++i) g.lineTo(i * 0.5, s * 4.0 + (i % 2));
    }
    for (auto _ : state) benchmark::DoNotOptimize(g.hitsStroke({1200, 10}));
}
BENCHMARK(BM_DrawingBoardStrokeHit);

void BM_DrawingBoardAddSegment(benchmark::State& state) {
    Stage stage(1000, 800);
    auto board = std::make_shared<DrawingNode>();
    stage.addChild(board);
    Strokes& g = board->strokes();
    g.setLineStyle(4, 0);
    g.moveTo(0, 0);
    double x = 0;
    for (auto _ : state) {
        g.lineTo(x, 1);
        x += 0.01;
        // Caps the command list so that memory stays bounded in long runs. The reset is not timed,
        // and x runs on rather than returning to 0.
        if (g.commands().size() > 400000) {
            state.PauseTiming();
            g.clear();
            g.setLineStyle(4, 0);
            g.moveTo(0, 0);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_DrawingBoardAddSegment);

}  // namespace
}  // namespace tally::stage
