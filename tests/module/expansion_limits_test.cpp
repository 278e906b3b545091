// Modules that would expand beyond ModuleLimits, written directly (not by
// the content builder): the reader refuses them with one line, and the real
// program, run on them under a memory limit, logs that line and runs on.
// Modules at the limits load within the same memory.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "TestModules.h"
#include "module/ModuleLimits.h"
#include "module/ModuleReader.h"
#include "module/ModuleWriter.h"

#if defined(__SANITIZE_ADDRESS__)
#define TALLY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALLY_ASAN 1
#endif
#endif

namespace tally::module {
namespace {

namespace fs = std::filesystem;
using Kind = PlacementDef::Kind;
using testing::place;

// Symbols s0 ... s(length-1), each placing the next; the last places a shape.
ModuleData chain(int length) {
    ModuleData m;
    m.rootSymbol = "s0";
    m.shapes.push_back(std::make_shared<const stage::VectorShape>(std::vector<stage::VectorPath>{}));
    for (int i = 0; i < length; ++i) {
        SymbolDef s;
        s.name = "s" + std::to_string(i);
        s.className = "Clip";
        s.frames.resize(1);
        s.frames[0].placements.push_back(i + 1 < length
                                             ? place(Kind::Symbol, static_cast<std::uint32_t>(i + 1), 1)
                                             : place(Kind::Shape, 0, 1));
        m.symbols.push_back(std::move(s));
    }
    return m;
}

// Levels l0 ... each placing `width` instances of the next; the last places
// `width` shapes.
ModuleData fanOut(int levels, int width) {
    ModuleData m = chain(levels);
    for (int i = 0; i < levels; ++i) {
        auto& placements = m.symbols[static_cast<size_t>(i)].frames[0].placements;
        const PlacementDef first = placements[0];
        for (int k = 1; k < width; ++k) {
            PlacementDef p = first;
            p.key = static_cast<std::uint32_t>(k + 1);
            placements.push_back(p);
        }
    }
    return m;
}

const std::string kMoreThanDeep =
    "symbol \"s0\" nests symbols more than 64 deep (a module may nest them 64 deep)";
const std::string kMoreThanInstances =
    "symbol \"s0\" expands to more than 20000 instances at once (a module may have 20000)";

TEST(ExpansionLimits, TheReaderRefusesWhatWouldExpandBeyondTheLimits) {
    static_assert(ModuleLimits::kNesting == 64 && ModuleLimits::kInstances == 20'000);
    struct Case {
        const char* what;
        ModuleData data;
        std::string error;  // "" when it reads
    };
    const Case cases[] = {
        {"a chain of 20,000", chain(20'000), kMoreThanDeep},
        {"a chain one past the limit", chain(65), kMoreThanDeep},
        {"a chain at the limit", chain(64), ""},
        {"4 to the 40th", fanOut(40, 4), kMoreThanInstances},
        {"4 to the 8th", fanOut(8, 4), kMoreThanInstances},
        {"140 of 140: 19,741 nodes", fanOut(2, 140), ""},
        {"141 of 141: 20,165 nodes", fanOut(2, 141), kMoreThanInstances},
    };
    for (const auto& c : cases) {
        const auto read = readModule(writeModule(c.data));
        EXPECT_EQ(read.error, c.error) << c.what;
    }
}

// A frame that holds the most is what counts, not all frames together.
TEST(ExpansionLimits, InstancesCountTheFullestFrame) {
    ModuleData m = fanOut(2, 100);  // 1 + 100 + 100 * 100
    m.symbols[1].frames.push_back(m.symbols[1].frames[0]);
    const ModuleSize size = measureModule(m);
    EXPECT_EQ(size.instances, 10'101u);
    EXPECT_EQ(size.nesting, 2u);
    EXPECT_EQ(size.placements, 300u);
    EXPECT_EQ(size.frames, 3u);
}

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

std::string slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `tally --headless` on MODULE of `content`, its memory limited: address
// space in a plain build, resident memory in a sanitizer build (whose
// shadow memory takes address space of its own).
ProgramRun runProgram(const fs::path& content, const std::string& module) {
    constexpr std::uint64_t kMemoryLimitMb = 1024;
    const fs::path program = fs::path(TALLY_BINARY_DIR) / "app" / "tally";
    const fs::path script = content / "run.script", out = content / "out.txt", err = content / "err.txt";
    std::ofstream(script) << "tick\ntick 24\necho ran\n";
    const pid_t pid = ::fork();
    if (pid == 0) {
#ifdef TALLY_ASAN
        std::string options = "hard_rss_limit_mb=" + std::to_string(kMemoryLimitMb);
        if (const char* old = std::getenv("ASAN_OPTIONS")) options = std::string(old) + ":" + options;
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
#else
        const rlimit limit{kMemoryLimitMb << 20, kMemoryLimitMb << 20};
        ::setrlimit(RLIMIT_AS, &limit);
#endif
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(o, 1);
        ::dup2(e, 2);
        ::execl(program.c_str(), program.c_str(), "--headless", "--content", content.c_str(), "--script",
                script.c_str(), module.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ProgramRun run;
    ::waitpid(pid, &run.status, 0);
    run.out = slurp(out);
    run.err = slurp(err);
    return run;
}

TEST(ExpansionLimits, TheProgramRunsOnUnderAMemoryLimit) {
    ASSERT_TRUE(fs::exists(fs::path(TALLY_BINARY_DIR) / "app" / "tally"))
        << "the program is built with the tests";
    const fs::path content = testing::freshDir("expansion-limits");
    struct Case {
        const char* module;
        ModuleData data;
        std::string logLine;  // "" when it loads
    };
    const Case cases[] = {
        {"deep.tmod", chain(20'000), "log module deep.tmod: " + kMoreThanDeep},
        {"fan.tmod", fanOut(40, 4), "log module fan.tmod: " + kMoreThanInstances},
        {"deepest.tmod", chain(64), ""},
        {"widest.tmod", fanOut(2, 140), ""},
    };
    for (const auto& c : cases) {
        testing::writeFile(content / c.module, writeModule(c.data));
        const ProgramRun run = runProgram(content, c.module);
        ASSERT_TRUE(WIFEXITED(run.status)) << c.module << " ended by signal " << WTERMSIG(run.status) << "\n"
                                           << run.err;
        EXPECT_EQ(WEXITSTATUS(run.status), 0) << c.module << "\n" << run.err;
        EXPECT_NE(run.out.find("ran\n"), std::string::npos) << c.module << "\n" << run.out;
        // The one line, or none, of the module's load.
        std::string moduleLines;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("log module ", 0) == 0) moduleLines += line + "\n";
        EXPECT_EQ(moduleLines, c.logLine.empty() ? "" : c.logLine + "\n") << c.module;
    }
    fs::remove_all(content);
}

}  // namespace
}  // namespace tally::module
