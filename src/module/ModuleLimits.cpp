/*
 * Measures how deep a module's symbols nest and how many instances, placements and frames they
 * come to, and words the message for a measure beyond its limit. measureModule walks the symbols
 * depth first and sums up each one once, after the symbols it places, in the tables `depth` and
 * `instances`. limitProblem then reads the resulting ModuleSize together with the same ModuleData,
 * since the size holds only indices of the symbols to name. The functions for single measures need
 * just a count, so a caller can use them without a ModuleData.
 */
#include "module/ModuleLimits.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tally::module {
namespace {

using Limits = ModuleLimits;

// One past the limit is enough to show that a count is too high. With a limit of 64, both 65 and
// 5000 become 65.
std::uint64_t capped(std::uint64_t v, std::uint64_t limit) {
    return std::min(v, limit + 1);
}

// A count over the limit may have been cut by `capped`, so its number would mislead: 65 against 64
// reads "more than 64", while 64 reads "64".
std::string amount(std::uint64_t v, std::uint64_t limit) {
    return v > limit ? "more than " + std::to_string(limit) : std::to_string(v);
}

}  // namespace

ModuleSize measureModule(const ModuleData& data) {
    const std::size_t n = data.symbols.size();
    ModuleSize size;
    std::vector<std::uint64_t> depth(n, 0), instances(n, 0);
    // 0 is not visited, 1 is on the stack, 2 is measured.
    std::vector<std::uint8_t> done(n, 0);

    // Children before parents, by an explicit stack of (symbol, next frame,
    // next placement), so a chain of any length costs no stack.
    struct At {
        std::size_t symbol, frame = 0, place = 0;
    };
    std::vector<At> stack;
    for (std::size_t start = 0; start < n; ++start) {
        if (done[start]) continue;
        stack.push_back({start});
        done[start] = 1;  // on the stack
        while (!stack.empty()) {
            At& at = stack.back();
            const SymbolDef& sym = data.symbols[at.symbol];
            bool descended = false;
            for (; at.frame < sym.frames.size() && !descended; ++at.frame, at.place = 0) {
                const auto& places = sym.frames[at.frame].placements;
                for (; at.place < places.size(); ++at.place) {
                    const PlacementDef& p = places[at.place];
                    if (p.kind != PlacementDef::Kind::Symbol || p.ref >= n || done[p.ref]) continue;
                    done[p.ref] = 1;
                    // push_back may move the stack's storage, so `at` must not be used after it.
                    // Both breaks also skip the increments, so the parent resumes at this same
                    // placement, finds it done and goes on.
                    stack.push_back({p.ref});
                    descended = true;
                    break;
                }
                if (descended) break;
            }
            if (descended) continue;
            // Every child is measured (a symbol still on the stack, which
            // only a cycle can reach, counts as empty).
            std::uint64_t deepest = 0, most = 0;
            for (const auto& frame : sym.frames) {
                std::uint64_t onFrame = 0;
                for (const auto& p : frame.placements) {
                    const bool child = p.kind == PlacementDef::Kind::Symbol && p.ref < n;
                    if (child) deepest = std::max(deepest, depth[p.ref]);
                    // A placed symbol adds its whole subtree and anything else adds 1. A shape
                    // beside a child of 3 instances makes 4, and the symbol itself brings it to 5
                    // below.
                    onFrame = capped(onFrame + (child ? instances[p.ref] : 1), Limits::kInstances);
                }
                // A timeline shows one frame at a time, so instances take the fullest frame, while
                // placements add up over all frames.
                most = std::max(most, onFrame);
                size.placements = capped(size.placements + frame.placements.size(), Limits::kPlacements);
            }
            size.frames = capped(size.frames + sym.frames.size(), Limits::kFrames);
            const std::size_t s = at.symbol;
            depth[s] = capped(deepest + 1, Limits::kNesting);
            instances[s] = capped(most + 1, Limits::kInstances);
            done[s] = 2;
            stack.pop_back();
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        // The strict comparison keeps the first symbol among equals, which includes those cut to
        // the same cap.
        if (depth[i] > size.nesting) size.nesting = depth[i], size.deepest = i;
        if (instances[i] > size.instances) size.instances = instances[i], size.largest = i;
    }
    return size;
}

std::string limitProblem(const ModuleData& data, const ModuleSize& size) {
    // Called only when a measure is over its limit, so the index belongs to a real symbol even
    // though an empty module leaves it at 0.
    auto name = [&](std::size_t i) { return "symbol \"" + data.symbols[i].name + "\""; };
    if (size.nesting > Limits::kNesting)
        return name(size.deepest) + " nests symbols " + amount(size.nesting, Limits::kNesting) +
               " deep (a module may nest them " + std::to_string(Limits::kNesting) + " deep)";
    if (size.instances > Limits::kInstances)
        return name(size.largest) + " expands to " + amount(size.instances, Limits::kInstances) +
               " instances at once (a module may have " + std::to_string(Limits::kInstances) + ")";
    if (auto problem = placementsProblem(size.placements); !problem.empty()) return problem;
    return framesProblem(size.frames);
}

std::string placementsProblem(std::uint64_t count) {
    if (count <= Limits::kPlacements) return {};
    return "the timelines hold " + amount(count, Limits::kPlacements) +
           " placements, one per instance and frame (a module may have " +
           std::to_string(Limits::kPlacements) + ")";
}

std::string framesProblem(std::uint64_t count) {
    if (count <= Limits::kFrames) return {};
    return "the timelines hold " + amount(count, Limits::kFrames) + " frames (a module may have " +
           std::to_string(Limits::kFrames) + ")";
}

// This count is not capped, so the message can give the exact size.
std::string headerSizeProblem(std::uint64_t headerBytes) {
    if (headerBytes <= Limits::kHeaderBytes) return {};
    return "header of " + std::to_string(headerBytes) + " bytes is too large (a module may have " +
           std::to_string(Limits::kHeaderBytes) + ")";
}

}  // namespace tally::module
