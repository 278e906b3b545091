/*
 * Turns module data into a JSON tree without running the module. symbolJson() writes one symbol
 * and asks addChildren() for its contents; that calls placedJson() for each named placement, which
 * goes back to symbolJson() when the placement is a symbol. The depth passed along this circle
 * bounds the recursion. runInspect() finds and reads the file, then prints the result or the
 * reason it failed.
 */
#include "host/Inspect.h"

#include <filesystem>
#include <iostream>
#include <set>

#include "module/ModuleReader.h"

namespace tally::host {

namespace {

using module::ModuleData;
using module::PlacementDef;
using module::SymbolDef;

// Deeper nesting than this is not content but a fault; the reader rejects
// cycles, this only keeps a damaged file from recursing without end.
constexpr int kMaxDepth = 64;

// Declared early because symbolJson(), placedJson() and addChildren() call each other in a circle.
void addChildren(const ModuleData& data, const SymbolDef& symbol, int depth, Json& children);

Json symbolJson(const ModuleData& data, const SymbolDef& symbol, int depth) {
    Json j;
    j["symbol"] = symbol.name;
    j["class"] = symbol.className;
    j["frames"] = symbol.frames.size();
    Json labels = Json::object();
    for (const auto& [label, frame] : symbol.labels) labels[label] = frame;
    j["labels"] = std::move(labels);
    Json children = Json::array();
    addChildren(data, symbol, depth, children);
    j["children"] = std::move(children);
    return j;
}

Json placedJson(const ModuleData& data, const PlacementDef& p, int depth) {
    using Kind = PlacementDef::Kind;
    Json j;
    j["name"] = p.name;
    switch (p.kind) {
        case Kind::Symbol:
            if (p.ref < data.symbols.size()) {
                Json symbol = symbolJson(data, data.symbols[p.ref], depth + 1);
                // Merged key by key after "name", so the ordered JSON starts with the name and
                // continues with the symbol's own keys. A reference outside the symbol table
                // leaves just the name.
                for (auto& [key, value] : symbol.items()) j[key] = value;
            }
            break;
        case Kind::Text:
            j["class"] = "TextField";
            if (p.ref < data.texts.size()) j["text"] = data.texts[p.ref].text;
            break;
        case Kind::Shape:
            j["class"] = "Shape";
            break;
        case Kind::Image:
            j["class"] = "Image";
            break;
    }
    return j;
}

void addChildren(const ModuleData& data, const SymbolDef& symbol, int depth, Json& children) {
    // Symbols at depth 64 still list their children; at 65 the array stays empty.
    if (depth > kMaxDepth) return;
    // Keys are compared within one symbol's timeline, since each call has its own set. A key 7
    // placed on frames 1, 2 and 3 is listed once, as its first placement describes it.
    std::set<std::uint32_t> seen;  // placement keys: one instance, listed once
    for (const auto& frame : symbol.frames)
        for (const auto& p : frame.placements) {
            if (!seen.insert(p.key).second) continue;
            // An unnamed symbol adds no node of its own: its named children go into the same array
            // as its siblings. Unnamed texts, shapes and images are left out.
            if (!p.name.empty())
                children.push_back(placedJson(data, p, depth));
            else if (p.kind == PlacementDef::Kind::Symbol && p.ref < data.symbols.size())
                addChildren(data, data.symbols[p.ref], depth + 1, children);
        }
}

}  // namespace

Json inspectModule(const ModuleData& data) {
    Json j;
    const SymbolDef* root = data.findSymbol(data.rootSymbol);
    // When the root symbol is not found, "class" and "root" are null while the other keys are
    // still written.
    j["class"] = root ? Json(root->className) : Json(nullptr);
    j["variant"] = data.variant;
    j["frameRate"] = compactNumber(data.frameRate);
    j["size"] = Json{{"width", compactNumber(data.width)}, {"height", compactNumber(data.height)}};
    j["root"] = root ? symbolJson(data, *root, 0) : Json(nullptr);
    return j;
}

int runInspect(const Options& options, std::ostream& out, std::ostream& err) {
    std::filesystem::path file = options.inspect;
    std::error_code ec;
    // A path that exists as given wins; the content root is tried only for a relative name that
    // does not.
    if (!std::filesystem::exists(file, ec) && file.is_relative() && !options.contentRoot.empty())
        file = options.contentRoot / file;
    // The name as typed is passed along and used in the error, even when the file was found under
    // the content root.
    auto result = module::readModuleFile(file, options.inspect);
    if (!result.ok()) {
        err << "tally: cannot inspect " << options.inspect << ": " << result.error << "\n";
        return 1;
    }
    out << inspectModule(*result.data).dump(2) << "\n";
    return 0;
}

int runInspect(const Options& options) {
    return runInspect(options, std::cout, std::cerr);
}

}  // namespace tally::host
