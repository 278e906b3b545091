// What a drawn drag frame costs the SDL host as a whole: the renderer's
// redraw of the damaged boxes and the put of just those boxes to the window,
// on the heavy exercise screen of bench_media's DraggedTile. Beside it, the
// put of the whole window alone, which a frame no longer pays.
//
// SDL_VIDEODRIVER chooses the driver (dummy when unset). Under an X server
// the put includes the wait for the server to copy the pixels; the CPU
// column is this process's part:
//   Xvfb :9 -screen 0 1920x1080x24 &
//   DISPLAY=:9 SDL_VIDEODRIVER=x11 build/bench/bench_host --benchmark_filter=Present
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "../../tests/media/MediaScenes.h"
#include "host/SdlHost.h"

namespace {

using namespace tally;

// The heavy scene in a window of `width` x `height` pixels, on a clock that
// moves one frame per call of frame().
struct HostedScene {
    HostedScene(int width, int height) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        host::SdlHostOptions options;
        options.windowed = true;
        options.clock = [this] { return nowMs; };
        host = std::make_unique<host::SdlHost>(*scene.stage, options);
        SDL_SetWindowSize(host->window().sdlWindow(), width, height);
        frame();
        frame();  // the whole picture at the new size
    }
    void frame() {
        nowMs += scene.stage->frameDurationMs();
        host->step(0);
    }
    // False, with the reason given to the benchmark, when the window did
    // not get the size asked for.
    bool sized(benchmark::State& state) const {
        if (host->window().pixelSize() == host::WindowSize{int(state.range(0)), int(state.range(1))})
            return true;
        state.SkipWithError("the window did not get the size (screen too small?)");
        return false;
    }

    media::testing::HeavyScene scene;
    double nowMs = 0;
    std::unique_ptr<host::SdlHost> host;
};

void PresentDragFrame(benchmark::State& state) {
    HostedScene hosted(int(state.range(0)), int(state.range(1)));
    if (!hosted.sized(state)) return;
    // Dragged back and forth over slots, curves and other tiles, 3 window
    // pixels a frame, as in bench_media's DraggedTile.
    media::testing::HeavyScene& scene = hosted.scene;
    const stage::NodePtr tile = scene.tiles[12];
    stage::Point pointer{tile->x() + 5, tile->y() + 5};
    scene.stage->pointerMove(pointer);
    scene.stage->beginDrag(tile);
    const double pixel = 1024.0 / std::min(state.range(0) * 1.0, state.range(1) * 1024.0 / 768);
    int step = 0;
    const auto drawsBefore = hosted.host->drawCount();
    for (auto _ : state) {
        const double dx = ((step++ % 40 < 20) ? 3 : -3) * pixel;
        pointer = {pointer.x + dx, pointer.y + dx / 3};
        scene.stage->pointerMove(pointer);  // the frame's tick moves the tile after it
        hosted.frame();
    }
    if (hosted.host->drawCount() - drawsBefore != std::uint64_t(state.iterations()))
        state.SkipWithError("a frame was not drawn");
    state.SetLabel(SDL_GetCurrentVideoDriver());
}

void PresentWholeWindowPut(benchmark::State& state) {
    HostedScene hosted(int(state.range(0)), int(state.range(1)));
    if (!hosted.sized(state)) return;
    for (auto _ : state) hosted.host->window().presentAgain();
    state.SetLabel(SDL_GetCurrentVideoDriver());
}

BENCHMARK(PresentDragFrame)->Args({1280, 800})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(PresentWholeWindowPut)->Args({1280, 800})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
