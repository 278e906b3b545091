// The drawing board when a child has drawn a lot: 200 strokes of 2,000
// segments drawn through the board itself (pointer events and frame
// ticks), on a 1024 x 768 stage rendered at 1920 x 1080. A frame in which
// the stroke grows (pointer move, tick, the board's pen tick, render)
// beside the same frame on an empty board and beside a full redraw; and the
// pen tick alone with the pointer off the board picture, where the strokes
// themselves must be tested.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "Vemora/Common.h"
#include "Vemora/Games/DrawingBoard.h"
#include "media/Renderer.h"
#include "stage/Leaves.h"
#include "stage/Stage.h"
#include "stage/VectorShape.h"

namespace {

using namespace tally;

stage::NodePtr rect(double x, double y, double w, double h, std::uint32_t rgb) {
    auto seg = [](stage::PathSegment::Kind k, stage::Point p) {
        stage::PathSegment s;
        s.kind = k;
        s.p[0] = p;
        return s;
    };
    using K = stage::PathSegment::Kind;
    stage::VectorPath path;
    path.segments = {seg(K::MoveTo, {x, y}), seg(K::LineTo, {x + w, y}), seg(K::LineTo, {x + w, y + h}),
                     seg(K::LineTo, {x, y + h}), seg(K::Close, {})};
    path.fill.kind = stage::Paint::Kind::Solid;
    path.fill.rgb = rgb;
    return std::make_shared<stage::ShapeNode>(
        std::make_shared<const stage::VectorShape>(std::vector<stage::VectorPath>{path}));
}

stage::ClipPtr clipOf(const std::string& name, int frames) {
    auto t = std::make_shared<stage::Timeline>();
    t->frames.resize(static_cast<std::size_t>(frames));
    auto c = std::make_shared<stage::Clip>(t);
    c->setName(name);
    c->stop();
    return c;
}

// The board picture is two panels with a gap at x 500..540; the strokes
// fill both panels.
constexpr double kGapX = 520, kGapY = 350;

struct Board {
    explicit Board(int strokes) {
        Vemora::Common::getInstance().setStage(&stage);
        stage.addChild(root);
        root->addChild(clipOf("bg", 1));
        auto board = clipOf("mcBoard", 1);
        board->addChild(rect(40, 40, 460, 620, 0xF4F0E0));
        board->addChild(rect(540, 40, 440, 620, 0xF4F0E0));
        root->addChild(board);
        auto region = clipOf("region", 1);
        for (int k = 1; k <= 4; ++k) {
            auto b = clipOf("btnL" + std::to_string(k), 2);
            b->addChild(rect(0, 0, 40, 40, 0x808080));
            b->setPosition(990, 40 + 50.0 * k);
            region->addChild(b);
        }
        root->addChild(region);
        auto palette = clipOf("mcColorBoard", 1);
        for (int k = 0; k < 4; ++k) {
            auto b = clipOf("btnC" + std::to_string(k), 2);
            b->addChild(rect(0, 0, 40, 40, 0x4080C0));
            b->setPosition(100 + 50.0 * k, 690);
            palette->addChild(b);
        }
        root->addChild(palette);
        auto pen = clipOf("mcPen", 5);
        pen->addChild(rect(0, -30, 12, 30, 0x202020));
        root->addChild(pen);
        game.InitDrawWithTools(root.get());

        std::mt19937 rng(11);
        std::uniform_real_distribution<double> startX(60, 480), startY(60, 640), turn(-0.6, 0.6);
        for (int s = 0; s < strokes; ++s) {
            stage::Point p{startX(rng), startY(rng)};
            if (s % 2) p.x += 500;
            const double left = p.x < 500 ? 50 : 550, right = p.x < 500 ? 490 : 970;
            double heading = turn(rng) * 10;
            at(p);
            stage.pointerDown();
            for (int k = 0; k < 2000; ++k) {
                heading += turn(rng);
                p.x = std::clamp(p.x + 3 * std::cos(heading), left, right);
                p.y = std::clamp(p.y + 3 * std::sin(heading), 50.0, 650.0);
                grow(p);
            }
            stage.pointerUp();
        }
    }
    void at(stage::Point p) {
        stage.pointerMove(p);
        stage.tick();
    }
    // One frame of a stroke: the pointer moves, the frame ticks (the board
    // reads the pointer), the next move draws to it.
    void grow(stage::Point p) {
        at(p);
        stage.pointerMove({p.x + 0.25, p.y});
    }
    std::size_t segments() const {
        const auto& commands = game.strokes()->strokes().commands();
        return static_cast<std::size_t>(std::count_if(commands.begin(), commands.end(), [](const auto& c) {
            return c.kind == stage::Strokes::Command::Kind::LineTo;
        }));
    }

    stage::Stage stage{1024, 768, 24};
    stage::ClipPtr root = clipOf("root", 1);
    Vemora::Games::DrawingBoard game;
};

Board& fullBoard() {
    static Board board(200);
    return board;
}

struct Surface {
    Surface() : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080)) {}
    ~Surface() { cairo_surface_destroy(s); }
    cairo_surface_t* s;
};

// A stroke under way that circles on the left panel, one segment a frame.
void GrowingFrame(benchmark::State& state, Board& board) {
    Vemora::Common::getInstance().setStage(&board.stage);
    Surface out;
    media::Renderer renderer;
    board.at({250, 350});
    board.stage.pointerDown();
    renderer.render(board.stage, out.s);
    double a = 0;
    for (auto _ : state) {
        a += 0.02;
        board.grow({250 + 150 * std::cos(a), 350 + 150 * std::sin(a)});
        renderer.render(board.stage, out.s);
    }
    board.stage.pointerUp();
    state.counters["segments"] = static_cast<double>(board.segments());
}

void BoardGrowingFrameEmpty(benchmark::State& state) {
    Board empty(0);
    GrowingFrame(state, empty);
}

void BoardGrowingFrameFull(benchmark::State& state) {
    GrowingFrame(state, fullBoard());
}

void BoardFullRedraw(benchmark::State& state) {
    Board& board = fullBoard();
    Vemora::Common::getInstance().setStage(&board.stage);
    Surface out;
    media::Renderer renderer;
    for (auto _ : state) {
        renderer.invalidate();
        renderer.render(board.stage, out.s);
    }
    state.counters["segments"] = static_cast<double>(board.segments());
}

// The pointer in the gap between the panels: off the picture, so the pen
// tick tests the strokes.
void PenTickOffPicture(benchmark::State& state, Board& board) {
    Vemora::Common::getInstance().setStage(&board.stage);
    double dy = 0;
    for (auto _ : state) {
        dy = dy > 200 ? -200 : dy + 1;
        board.at({kGapX, kGapY + dy});
    }
}

void BoardPenTickOffPictureEmpty(benchmark::State& state) {
    Board empty(0);
    PenTickOffPicture(state, empty);
}

void BoardPenTickOffPictureFull(benchmark::State& state) {
    PenTickOffPicture(state, fullBoard());
}

BENCHMARK(BoardGrowingFrameEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK(BoardGrowingFrameFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BoardFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BoardPenTickOffPictureEmpty)->Unit(benchmark::kMicrosecond);
BENCHMARK(BoardPenTickOffPictureFull)->Unit(benchmark::kMicrosecond);

}  // namespace
