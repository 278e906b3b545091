// Number tiles: the check of a 39-tile number square (every slot against
// every tile), and one drop of a tile onto the last of 39 slots (the drop
// tries the slots in order), driven by pointer events.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Vemora/Common.h"
#include "Vemora/Games/Drag_FillNum.h"
#include "stage/Leaves.h"
#include "stage/Stage.h"
#include "stage/VectorShape.h"

namespace {

using namespace tally;

stage::NodePtr square(double size) {
    stage::VectorPath path;
    auto seg = [](stage::PathSegment::Kind k, stage::Point p) {
        stage::PathSegment s;
        s.kind = k;
        s.p[0] = p;
        return s;
    };
    using K = stage::PathSegment::Kind;
    path.segments = {seg(K::MoveTo, {0, 0}), seg(K::LineTo, {size, 0}), seg(K::LineTo, {size, size}),
                     seg(K::LineTo, {0, size}), seg(K::Close, {})};
    path.fill.kind = stage::Paint::Kind::Solid;
    return std::make_shared<stage::ShapeNode>(
        std::make_shared<const stage::VectorShape>(std::vector<stage::VectorPath>{path}));
}

stage::NodePtr tile(const std::string& name, double x, double y) {
    auto c = std::make_shared<stage::Clip>();
    c->setName(name);
    c->addChild(square(40));
    auto txt = std::make_shared<stage::TextField>();
    txt->setName("txt");
    txt->setBox(20, 20);
    txt->setPosition(10, 10);
    c->addChild(txt);
    c->setPosition(x, y);
    return c;
}

// A number square 1..39: 39 slots in three rows, 39 tiles below them.
struct NumberSquare {
    stage::Stage stage{800, 600, 24};
    std::shared_ptr<stage::Clip> root = std::make_shared<stage::Clip>();
    Vemora::Games::Drag_FillNum game;
    std::vector<stage::Point> slots;

    NumberSquare() {
        Vemora::Common::getInstance().setStage(&stage);
        stage.addChild(root);
        std::vector<int> numbers;
        for (int i = 0; i < 39; ++i) {
            slots.push_back({10 + 60.0 * (i % 13), 20 + 60.0 * (i / 13)});
            root->addChild(tile("area" + std::to_string(i), slots.back().x, slots.back().y));
            numbers.push_back(i + 1);
        }
        for (int i = 0; i < 39; ++i)
            root->addChild(tile("btn" + std::to_string(i), 10 + 45.0 * (i % 13), 300 + 45.0 * (i / 13)));
        game.Init("btn", "area", numbers, numbers, root.get());
    }
    ~NumberSquare() { Vemora::Common::getInstance().setStage(nullptr); }
    stage::Node& btn(int i) { return *root->childByName("btn" + std::to_string(i)); }
};

void BM_FillNumCheckOfANumberSquare(benchmark::State& state) {
    NumberSquare sq;
    for (int i = 0; i < 39; ++i)
        sq.btn(i).setPosition(sq.slots[static_cast<std::size_t>(i)].x,
                              sq.slots[static_cast<std::size_t>(i)].y);
    bool solved = false;
    for (auto _ : state) {
        solved = sq.game.Check();
        benchmark::DoNotOptimize(solved);
    }
    if (!solved) state.SkipWithError("the square was not solved");
}
BENCHMARK(BM_FillNumCheckOfANumberSquare);

// Press on tile 38 lying on its slot, move, release over the same slot: the
// drop tries all 39 slots before it finds the last one.
void BM_FillNumDropOntoTheLastOf39Slots(benchmark::State& state) {
    NumberSquare sq;
    stage::Node& t = sq.btn(38);
    stage::Point slot = sq.slots[38];
    t.setPosition(slot.x, slot.y);
    for (auto _ : state) {
        sq.stage.pointerMove({slot.x + 20, slot.y + 20});
        sq.stage.pointerDown();
        sq.stage.pointerMove({slot.x + 25, slot.y + 25});
        sq.stage.pointerUp();
    }
    if (t.x() != slot.x || t.y() != slot.y) state.SkipWithError("the tile did not snap");
}
BENCHMARK(BM_FillNumDropOntoTheLastOf39Slots);

}  // namespace
