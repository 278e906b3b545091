// The most a module may hold and expand to. The content builder refuses a
// source beyond any of them (at its file and line) and the reader refuses a
// file beyond them (one debug-log line, the loader stays empty), so every
// module that builds also loads, and no module can make the program take
// more stack, memory or time than these allow. The values and the course's
// own largest figures are in docs/module-format.md.
#pragma once

#include <cstdint>
#include <string>

#include "module/ModuleData.h"

namespace tally::module {

struct ModuleLimits {
    // Symbols placed inside symbols: a symbol that places nothing is 1 deep.
    static constexpr std::uint64_t kNesting = 64;
    // Nodes that one instance of a symbol makes, counted on the frames of
    // its own and its children's timelines that hold the most at once.
    static constexpr std::uint64_t kInstances = 20'000;
    // Placements of all timelines: one per instance on each frame it is on.
    static constexpr std::uint64_t kPlacements = 100'000;
    // Frames of all timelines.
    static constexpr std::uint64_t kFrames = 100'000;
    // The header (JSON) in bytes.
    static constexpr std::uint64_t kHeaderBytes = std::uint64_t{32} << 20;
};

// What a module holds and expands to, by the measures of ModuleLimits.
// Counts stop one past the limit, so no measure overflows.
struct ModuleSize {
    std::uint64_t nesting = 0;     // deepest symbol
    std::uint64_t instances = 0;   // largest symbol
    std::uint64_t placements = 0;  // all timelines
    std::uint64_t frames = 0;      // all timelines
    std::size_t deepest = 0;       // index of the deepest symbol
    std::size_t largest = 0;       // index of the symbol with the most instances
};

// Needs a module without cycles (validateModule checks that first); the
// walk is iterative, so no module can drive it deeper.
ModuleSize measureModule(const ModuleData& data);

// "" when every measure is within its limit, else the first one beyond it:
// "symbol \"Step\" nests symbols more than 64 deep".
std::string limitProblem(const ModuleData& data, const ModuleSize& size);
// The texts of single measures, for those who count before they expand:
// "" while `count` is within its limit.
std::string placementsProblem(std::uint64_t count);
std::string framesProblem(std::uint64_t count);
std::string headerSizeProblem(std::uint64_t headerBytes);

}  // namespace tally::module
