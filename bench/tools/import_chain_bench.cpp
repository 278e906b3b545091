// The content builder on a chain of libraries, each importing the next, with
// one module importing the first: a build reads and checks each library once,
// so its time grows with the length of the chain, not with its square.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "builder/ContentBuilder.h"

namespace {

namespace fs = std::filesystem;
using namespace tally::build;

// lib0.tsrc imports lib1.tsrc ... ; each declares a text and a symbol placing
// the next library's symbol, so the module uses every library in the chain.
// Symbols may nest only so deep (ModuleLimits): every kRun-th symbol starts a
// new run, which the module places itself, importing that library too.
constexpr int kRun = 50;

fs::path writeChain(int length) {
    const fs::path dir = fs::temp_directory_path() /
                         ("tally-import-chain-" + std::to_string(::getpid()) + "-" + std::to_string(length));
    fs::remove_all(dir);
    fs::create_directories(dir / "src");
    for (int i = 0; i < length; ++i) {
        std::ofstream lib(dir / "src" / ("lib" + std::to_string(i) + ".tsrc"));
        lib << "library\n";
        if (i + 1 < length) lib << "import lib" << i + 1 << ".tsrc\n";
        lib << "text t" << i << " \"" << i << "\"\nsymbol S" << i << "\nplace text=t" << i << "\n";
        if (i + 1 < length && (i + 1) % kRun != 0) lib << "place symbol=S" << i + 1 << "\n";
        lib << "end\n";
    }
    std::string imports, places;
    for (int i = 0; i < length; i += kRun) {
        imports += "import lib" + std::to_string(i) + ".tsrc\n";
        places += "place symbol=S" + std::to_string(i) + "\n";
    }
    std::ofstream(dir / "src" / "main.tsrc") << imports << "root Main\nsymbol Main\n" << places << "end\n";
    return dir;
}

void BM_BuildImportChain(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    const fs::path dir = writeChain(length);
    tally::module::ClassRegistry classes;
    BuildOptions options;
    options.sourceDir = dir / "src";
    options.classes = &classes;
    int run = 0;
    for (auto _ : state) {
        // A fresh output folder each time: nothing is up to date.
        options.outputDir = dir / ("out" + std::to_string(run++));
        Diagnostics diag;
        const BuildSummary summary = buildContent(options, diag);
        if (summary.errors || summary.modulesBuilt != 1) state.SkipWithError("the chain did not build");
    }
    state.counters["per_library"] = benchmark::Counter(
        double(length), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(length);
    fs::remove_all(dir);
}
BENCHMARK(BM_BuildImportChain)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
