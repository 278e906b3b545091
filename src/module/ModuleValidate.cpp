/*
 * Checks a module held in memory and returns the text of the first fault it meets, changing
 * nothing. The order runs from the outside in: stage numbers and symbol names, then the shape,
 * text, image and sound tables, then each symbol's frames, then the graph of symbols placing
 * symbols, and the size limits last. The order matters, because later steps index and dereference
 * what earlier ones have proved present and in range.
 */
#include "module/ModuleValidate.h"

#include "module/ModuleLimits.h"

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace tally::module {
namespace {

bool finite(double v) {
    return std::isfinite(v);
}

bool finite(const stage::Matrix& m) {
    return finite(m.a) && finite(m.b) && finite(m.c) && finite(m.d) && finite(m.tx) && finite(m.ty);
}

bool finite(const stage::Tint& c) {
    return finite(c.redMultiplier) && finite(c.greenMultiplier) && finite(c.blueMultiplier) &&
           finite(c.alphaMultiplier) && finite(c.redOffset) && finite(c.greenOffset) &&
           finite(c.blueOffset) && finite(c.alphaOffset);
}

bool finite(const stage::Point& p) {
    return finite(p.x) && finite(p.y);
}

bool finite(const stage::Paint& p) {
    if (!finite(p.alpha) || !finite(p.p0) || !finite(p.p1) || !finite(p.r)) return false;
    for (const auto& s : p.stops)
        if (!finite(s.offset) || !finite(s.alpha)) return false;
    return true;
}

bool finite(const stage::VectorPath& path) {
    for (const auto& seg : path.segments)
        for (const auto& p : seg.p)
            if (!finite(p)) return false;
    return finite(path.fill) && finite(path.stroke.paint) && finite(path.stroke.width) &&
           finite(path.stroke.miterLimit) && finite(path.opacity);
}

// Number of entries in the table that a placement of this kind points into; a ref is valid when it
// is below it. With 3 shapes, refs 0 to 2 pass, and an empty table accepts none.
std::size_t refLimit(const ModuleData& data, PlacementDef::Kind kind) {
    switch (kind) {
        case PlacementDef::Kind::Symbol:
            return data.symbols.size();
        case PlacementDef::Kind::Shape:
            return data.shapes.size();
        case PlacementDef::Kind::Text:
            return data.texts.size();
        case PlacementDef::Kind::Image:
            return data.images.size();
    }
    // A kind outside the enum gets limit 0, so whatever its ref, the placement is rejected as out
    // of range.
    return 0;
}

const char* kindName(PlacementDef::Kind kind) {
    switch (kind) {
        case PlacementDef::Kind::Symbol:
            return "symbol";
        case PlacementDef::Kind::Shape:
            return "shape";
        case PlacementDef::Kind::Text:
            return "text";
        case PlacementDef::Kind::Image:
            return "image";
    }
    return "?";
}

std::string checkSymbol(const ModuleData& data, const SymbolDef& sym) {
    const std::string where = "symbol \"" + sym.name + "\"";
    if (sym.frames.empty()) return where + " has no frames";
    // Label frames count from 1: in a symbol of 10 frames, 1 and 10 pass, 0 and 11 fail. Testing
    // for less than 1 first keeps a negative number from turning into a huge one in the cast.
    for (const auto& [label, frame] : sym.labels)
        if (frame < 1 || static_cast<std::size_t>(frame) > sym.frames.size())
            return where + ": label \"" + label + "\" on frame " + std::to_string(frame) + " of " +
                   std::to_string(sym.frames.size());
    for (std::size_t f = 0; f < sym.frames.size(); ++f) {
        const std::string at = where + " frame " + std::to_string(f + 1);
        // Renewed for each frame: a key may come back on later frames, but within one frame it
        // must be unique, since a clip maps each key to a single instance.
        std::set<std::uint32_t> keys;
        for (const auto& pl : sym.frames[f].placements) {
            // checkCycles uses symbol refs as indices without testing them again, so it depends on
            // this bound.
            if (pl.ref >= refLimit(data, pl.kind))
                return at + ": " + kindName(pl.kind) + " " + std::to_string(pl.ref) + " out of range";
            if (!keys.insert(pl.key).second) return at + ": key " + std::to_string(pl.key) + " placed twice";
            if (!finite(pl.matrix) || (pl.color && !finite(*pl.color))) return at + ": number not finite";
        }
        for (auto s : sym.frames[f].sounds)
            if (s >= data.sounds.size()) return at + ": sound " + std::to_string(s) + " out of range";
    }
    return {};
}

// A symbol that places itself, directly or through others, would be built
// without end. Iterative depth-first search, so a long chain cannot
// exhaust the stack.
std::string checkCycles(const ModuleData& data) {
    const std::size_t n = data.symbols.size();
    std::vector<std::vector<std::uint32_t>> edges(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A child placed on many frames gives one edge, which keeps the search proportional to
        // distinct placements.
        std::set<std::uint32_t> seen;
        for (const auto& frame : data.symbols[i].frames)
            for (const auto& pl : frame.placements)
                if (pl.kind == PlacementDef::Kind::Symbol && seen.insert(pl.ref).second)
                    edges[i].push_back(pl.ref);
    }
    // White is not yet reached, Grey is on the path now being followed (still on the stack), Black
    // is finished with everything below it.
    enum : std::uint8_t { White, Grey, Black };
    std::vector<std::uint8_t> colour(n, White);
    std::vector<std::pair<std::uint32_t, std::size_t>> stack;  // node, next edge
    for (std::uint32_t start = 0; start < n; ++start) {
        if (colour[start] != White) continue;
        stack.push_back({start, 0});
        colour[start] = Grey;
        while (!stack.empty()) {
            // These refer into the stack, so they must not be used after the push or pop below.
            auto& [node, next] = stack.back();
            if (next == edges[node].size()) {
                colour[node] = Black;
                stack.pop_back();
                continue;
            }
            // Advanced before the child is pushed, so the search resumes at the following edge
            // when it returns here.
            std::uint32_t to = edges[node][next++];
            // A Grey target closes a loop. If A places B and B places A, the search from A finds A
            // still Grey while at B and reports A through B. A Black target is just a symbol
            // shared by several parents and is skipped.
            if (colour[to] == Grey)
                return "symbol \"" + data.symbols[to].name + "\" places itself (through \"" +
                       data.symbols[node].name + "\")";
            if (colour[to] == White) {
                colour[to] = Grey;
                stack.push_back({to, 0});
            }
        }
    }
    return {};
}

}  // namespace

std::string validateModule(const ModuleData& data) {
    // The finite test is needed beside the range: NaN compares false with everything and would
    // slip past both bounds.
    if (!finite(data.frameRate) || data.frameRate <= 0 || data.frameRate > 1000)
        return "frame rate out of range";
    if (!finite(data.width) || !finite(data.height) || data.width <= 0 || data.height <= 0)
        return "stage size out of range";
    std::set<std::string> names;
    for (const auto& sym : data.symbols)
        if (!names.insert(sym.name).second) return "symbol \"" + sym.name + "\" defined twice";
    if (!data.findSymbol(data.rootSymbol)) return "root symbol \"" + data.rootSymbol + "\" missing";
    for (std::size_t i = 0; i < data.shapes.size(); ++i) {
        if (!data.shapes[i]) return "shape " + std::to_string(i) + " missing";
        for (const auto& path : data.shapes[i]->paths())
            if (!finite(path)) return "shape " + std::to_string(i) + ": number not finite";
    }
    // Width and height may be 0, which a text field takes as auto-sized; the font size must be
    // above 0.
    for (std::size_t i = 0; i < data.texts.size(); ++i) {
        const auto& t = data.texts[i];
        if (!finite(t.width) || !finite(t.height) || !finite(t.style.size) || t.width < 0 || t.height < 0 ||
            t.style.size <= 0)
            return "text " + std::to_string(i) + ": size out of range";
    }
    // This loop finishes before the next one reads the ids, so no null image is dereferenced
    // there.
    for (std::size_t i = 0; i < data.images.size(); ++i)
        if (!data.images[i] || data.images[i]->width < 0 || data.images[i]->height < 0)
            return "image " + std::to_string(i) + " invalid";
    std::set<std::string> imageIds;
    for (const auto& image : data.images)
        if (!imageIds.insert(image->id).second) return "image \"" + image->id + "\" defined twice";
    std::set<std::string> soundNames;
    for (const auto& sound : data.sounds) {
        if (!finite(sound.durationMs) || sound.durationMs < 0)
            return "sound \"" + sound.name + "\": duration out of range";
        if (!soundNames.insert(sound.name).second) return "sound \"" + sound.name + "\" defined twice";
    }
    for (const auto& sym : data.symbols)
        if (auto e = checkSymbol(data, sym); !e.empty()) return e;
    if (auto e = checkCycles(data); !e.empty()) return e;
    return limitProblem(data, measureModule(data));
}

}  // namespace tally::module
