// Frame costs of the renderer: a full redraw of a heavy exercise screen
// beside a frame in which one tile is dragged, and a drawing board that
// grows by one segment a frame beside its full redraw.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "../../tests/media/MediaScenes.h"

namespace tally::media {
namespace {

using namespace testing;

void FullRedraw(benchmark::State& state) {
    HeavyScene scene;
    Surface out(int(state.range(0)), int(state.range(1)));
    Renderer renderer;
    for (auto _ : state) {
        renderer.invalidate();
        renderer.render(*scene.stage, out.s);
    }
}

// One tile moved 3 px a frame, back and forth over slots, curves and other
// tiles. Moved by code (an animation), everything under it is drawn again;
// dragged through the stage, the art under it is kept and the tile, moving
// by whole pixels, is copied from its own kept pixels.
void moveTile(benchmark::State& state, bool dragged) {
    HeavyScene scene;
    Surface out(int(state.range(0)), int(state.range(1)));
    Renderer renderer;
    renderer.render(*scene.stage, out.s);
    const NodePtr tile = scene.tiles[12];
    if (dragged) {
        scene.stage->pointerMove({tile->x() + 5, tile->y() + 5});
        scene.stage->beginDrag(tile);
    }
    const double pixel = 1024.0 / std::min(state.range(0) * 1.0, state.range(1) * 1024.0 / 768);
    int step = 0;
    for (auto _ : state) {
        const double dx = ((step++ % 40 < 20) ? 3 : -3) * pixel;
        tile->setPosition(tile->x() + dx, tile->y() + dx / 3);
        renderer.render(*scene.stage, out.s);
    }
}

void MovedTile(benchmark::State& state) {
    moveTile(state, false);
}

void DraggedTile(benchmark::State& state) {
    moveTile(state, true);
}

constexpr int kStrokes = 200, kSegments = 2000;

void BoardFullRedraw(benchmark::State& state) {
    Stage stage(1024, 768);
    auto board = std::make_shared<DrawingNode>();
    stage.addChild(board);
    drawStrokes(board->strokes(), kStrokes, kSegments, 1024, 768);
    Surface out(1920, 1080);
    Renderer renderer;
    for (auto _ : state) {
        renderer.invalidate();
        renderer.render(stage, out.s);
    }
}

void BoardGrowingFrame(benchmark::State& state) {
    Stage stage(1024, 768);
    auto board = std::make_shared<DrawingNode>();
    stage.addChild(board);
    auto& g = board->strokes();
    drawStrokes(g, kStrokes, kSegments, 1024, 768);
    Surface out(1920, 1080);
    Renderer renderer;
    renderer.render(stage, out.s);
    double x = 10, y = 300;
    for (auto _ : state) {
        x = x > 1000 ? 10 : x + 0.5;
        g.lineTo(x, y + 20 * std::sin(x / 30));
        renderer.render(stage, out.s);
    }
}

BENCHMARK(FullRedraw)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(MovedTile)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(DraggedTile)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BoardFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BoardGrowingFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tally::media
