// The idle query that the SDL host asks once per loop iteration, on a tree
// of 2,040 nodes: its full walk (nothing plays) against one idle frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "stage/Clip.h"
#include "stage/Stage.h"

namespace tally::stage {
namespace {

// 40 groups of 25 stopped clips, each with one child: 2,040 nodes.
std::unique_ptr<Stage> stoppedTree() {
    auto stage = std::make_unique<Stage>(1000, 800);
    for (int g = 0; g < 40; ++g) {
        auto group = std::make_shared<Container>();
        for (int i = 0; i < 25; ++i) {
            auto clip = std::make_shared<Clip>();
            clip->stop();
            clip->addChild(std::make_shared<Container>());
            group->addChild(clip);
        }
        stage->addChild(group);
    }
    stage->tick();
    return stage;
}

void BM_IdleQuery2040Nodes(benchmark::State& state) {
    auto stage = stoppedTree();
    stage->startTimer(1000, [] {});
    for (auto _ : state) benchmark::DoNotOptimize(stage->msUntilWork());
}
BENCHMARK(BM_IdleQuery2040Nodes);

void BM_IdleFrame2040Nodes(benchmark::State& state) {
    auto stage = stoppedTree();
    for (auto _ : state) stage->tick();
}
BENCHMARK(BM_IdleFrame2040Nodes);

}  // namespace
}  // namespace tally::stage
