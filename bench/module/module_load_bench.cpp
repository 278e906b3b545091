// Reading, instantiating and loading modules: a large one (300 symbols,
// 2,000 placed children, 50 sounds of 20 KB) and a typical activity.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "module/Instantiate.h"
#include "module/Loader.h"
#include "module/ModuleReader.h"
#include "module/ModuleWriter.h"

namespace tally::module {
namespace {

// Builds synthetic modules in memory and times three stages of their use: parsing the bytes,
// building the root clip, and a full load from disk. makeModule fills a ModuleData, and
// writeModule turns it into bytes that largeBytes and typicalBytes each keep for the life of the
// process. The benchmarks receive one of those two functions rather than the bytes, so a module is
// built when a benchmark first asks for it, before its timed loop starts. Symbols, shapes, texts
// and sounds refer to each other by index, so the order of filling matters.
stage::VectorShapePtr box(double w, double h, std::uint32_t rgb) {
    stage::VectorPath p;
    auto seg = [](stage::PathSegment::Kind k, double x, double y) {
        stage::PathSegment s;
        s.kind = k;
        s.p[0] = {x, y};
        return s;
    };
    using K = stage::PathSegment::Kind;
    // Close needs no point of its own; the zeros only fill the argument list.
    p.segments = {seg(K::MoveTo, 0, 0), seg(K::LineTo, w, 0), seg(K::LineTo, w, h), seg(K::LineTo, 0, h),
                  seg(K::Close, 0, 0)};
    p.fill.kind = stage::Paint::Kind::Solid;
    p.fill.rgb = rgb;
    p.stroke.paint.kind = stage::Paint::Kind::Solid;
    p.stroke.width = 2;
    return std::make_shared<const stage::VectorShape>(std::vector{p, p});
}

// `symbols` child symbols (two frames, a shape each), `children` of them
// placed on the root's first frame, `sounds` sounds of `soundBytes`.
ModuleData makeModule(int symbols, int children, int sounds, std::size_t soundBytes, int images) {
    ModuleData m;
    m.rootSymbol = "root";
    // Shape placements below pick their index with s % 50, so this count and that modulus must
    // stay equal. The colour steps through red only: i = 15 gives 0xF00000 and i = 16 starts again
    // at 0, which keeps it within 24 bits.
    for (int i = 0; i < 50; ++i)
        m.shapes.push_back(box(20 + i, 30, 0x100000u * static_cast<unsigned>(i % 16)));
    for (int i = 0; i < sounds; ++i)
        m.sounds.push_back({"sd" + std::to_string(i), std::vector<std::uint8_t>(soundBytes, 0x55), 1000});
    // No placement refers to these images; they add 30,000 filler bytes each to what is written
    // and read.
    for (int i = 0; i < images; ++i) {
        auto img = std::make_shared<stage::ImageData>();
        img->id = "img" + std::to_string(i);
        img->png.assign(30000, 0x42);
        img->width = 200;
        img->height = 150;
        m.images.push_back(img);
    }
    TextDef t;
    t.text = "12";
    m.texts.push_back(t);

    // The root is pushed before the other symbols and so takes index 0; child symbol s ends up at
    // index s + 1.
    SymbolDef root{"root", "Clip", std::vector<FrameDef>(2), {{"start", 1}}};
    for (int c = 0; c < children; ++c) {
        PlacementDef p;
        p.key = static_cast<std::uint32_t>(c + 1);
        p.name = "btn" + std::to_string(c);
        // The 1 skips the root, which must not contain itself. With 299 symbols, c = 298 refers to
        // 299 and c = 299 wraps to 1. Placing children requires at least one symbol, or the
        // remainder divides by zero.
        p.ref = static_cast<std::uint32_t>(1 + c % symbols);
        // A grid of 40 columns, 25 apart, with rows 15 apart; c / 40 is an integer division. Child
        // 41 lands at (25, 15), and the last of 2,000 at (975, 735), inside the 1024 x 768 stage
        // used below.
        p.matrix = stage::Matrix::translation(c % 40 * 25.0, c / 40 * 15.0);
        root.frames[0].placements.push_back(p);
    }
    // Index 0 exists only when at least one sound was made.
    if (sounds > 0) root.frames[0].sounds = {0};
    m.symbols.push_back(root);
    for (int s = 0; s < symbols; ++s) {
        SymbolDef sym{"S" + std::to_string(s), "Clip", std::vector<FrameDef>(2), {}};
        PlacementDef shape;
        shape.kind = PlacementDef::Kind::Shape;
        shape.ref = static_cast<std::uint32_t>(s % 50);
        shape.key = 1;
        sym.frames[0].placements = {shape};
        PlacementDef txt;
        txt.kind = PlacementDef::Kind::Text;
        txt.key = 2;
        txt.name = "txt";
        // The shape keeps key 1 on both frames, while the text appears under key 2 on the second
        // frame only.
        sym.frames[1].placements = {shape, txt};
        m.symbols.push_back(sym);
    }
    return m;
}

const std::vector<std::uint8_t>& largeBytes() {
    // 299 child symbols and the root make the 300. The static is initialised once, so the returned
    // reference stays valid for all callers.
    static const auto bytes = writeModule(makeModule(299, 2000, 50, 20000, 4));
    return bytes;
}
// A typical activity: 40 symbols, 150 children, 8 narration-sized sounds, 3 pictures.
const std::vector<std::uint8_t>& typicalBytes() {
    static const auto bytes = writeModule(makeModule(40, 150, 8, 20000, 3));
    return bytes;
}

void BM_Read(benchmark::State& state, const std::vector<std::uint8_t>& (*bytes)()) {
    // Fetched outside the loop so that building and writing the module is not timed.
    const auto& b = bytes();
    for (auto _ : state) benchmark::DoNotOptimize(readModule(b));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * b.size()));
    state.counters["file_KB"] = static_cast<double>(b.size()) / 1024;
}

void BM_Instantiate(benchmark::State& state, const std::vector<std::uint8_t>& (*bytes)()) {
    // Parsed once and shared by all iterations; each one gets a fresh instantiator and scope.
    // Destroying the finished tree falls inside the timed loop too.
    std::shared_ptr<const ModuleData> data = readModule(bytes()).data;
    ClassRegistry registry;
    for (auto _ : state) {
        ModuleInstantiator inst(data, registry, std::make_shared<stage::Scope>("m"), "m");
        benchmark::DoNotOptimize(inst.instantiateRoot());
    }
}

// The whole road: file read, parse, validation, instantiation, the root
// added to a loader on a stage, and one frame run.
void BM_LoadAndStart(benchmark::State& state, const std::vector<std::uint8_t>& (*bytes)()) {
    // The process id keeps benchmark processes running at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("tally-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner block closes the stream, and so flushes the file, before a load opens it.
        std::ofstream out(dir / "m.tmod", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes().data()),
                  static_cast<std::streamsize>(bytes().size()));
    }
    ClassRegistry registry;
    stage::Stage stage(1024, 768);
    auto& env = ModuleEnvironment::current();
    env.contentRoot = dir;
    env.registry = &registry;
    env.post = [&stage](std::function<void()> fn) { stage.post(std::move(fn)); };
    for (auto _ : state) {
        auto loader = std::make_shared<Loader>();
        stage.addChild(loader);
        bool done = false;
        loader->load("m.tmod", [&](const stage::ClipPtr&) { done = true; });
        stage.tick();
        // The load gets exactly one tick to finish; if done is still false after it, the run is
        // reported as an error.
        if (!done) state.SkipWithError("load did not complete");
        // Unloading and removing are part of the measured time and leave the stage without this
        // loader for the next iteration.
        loader->unload();
        stage.removeChild(loader.get());
    }
    // The environment outlives this function but points at the local registry and stage, so it is
    // reset before they go away.
    env = ModuleEnvironment{};
    std::filesystem::remove_all(dir);
}

// The second argument becomes part of the benchmark's name, as in BM_Read/large; the third is
// passed on as `bytes`.
BENCHMARK_CAPTURE(BM_Read, large, largeBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Instantiate, large, largeBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadAndStart, large, largeBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, typical, typicalBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Instantiate, typical, typicalBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadAndStart, typical, typicalBytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tally::module
