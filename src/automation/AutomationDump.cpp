/*
 * Turns display nodes into JSON or text lines without changing them. dumpNode describes a single
 * node: plain numbers go through compactNumber, and tints, glows, rectangles and field values
 * through the small helpers, while its children appear by name only. treeLines recurses over named
 * children, whereas textLines walks the raw child lists, so unnamed nodes count there. No state is
 * kept between calls.
 */
#include "automation/AutomationDump.h"

#include <cmath>
#include <type_traits>

#include "automation/PathQuery.h"
#include "stage/Clip.h"
#include "stage/Leaves.h"

namespace tally::automation {

namespace {

using stage::Node;

Json rectJson(const stage::Rect& r) {
    return Json{{"x", compactNumber(r.x)},
                {"y", compactNumber(r.y)},
                {"width", compactNumber(r.width)},
                {"height", compactNumber(r.height)}};
}

// The shape of the result tells the kinds of tint apart: null for no change, three keys for a flat
// colour, eight for the rest.
Json tintJson(const stage::Tint& c) {
    if (c.isIdentity()) return nullptr;
    // With all three colour multipliers at 0 the node's own colours drop out, so the offsets alone
    // are the colour that shows. Offsets 255, 128, 0 give {"r":255,"g":128,"b":0}; the short form
    // has no alpha keys.
    if (c.redMultiplier == 0 && c.greenMultiplier == 0 && c.blueMultiplier == 0)
        return Json{{"r", compactNumber(c.redOffset)},
                    {"g", compactNumber(c.greenOffset)},
                    {"b", compactNumber(c.blueOffset)}};
    return Json{{"redMultiplier", compactNumber(c.redMultiplier)},
                {"greenMultiplier", compactNumber(c.greenMultiplier)},
                {"blueMultiplier", compactNumber(c.blueMultiplier)},
                {"alphaMultiplier", compactNumber(c.alphaMultiplier)},
                {"redOffset", compactNumber(c.redOffset)},
                {"greenOffset", compactNumber(c.greenOffset)},
                {"blueOffset", compactNumber(c.blueOffset)},
                {"alphaOffset", compactNumber(c.alphaOffset)}};
}

Json glowJson(const stage::Glow& g) {
    return Json{{"color", g.color},
                {"alpha", compactNumber(g.alpha)},
                {"blurX", compactNumber(g.blurX)},
                {"blurY", compactNumber(g.blurY)},
                {"strength", compactNumber(g.strength)},
                {"quality", g.quality},
                {"inner", g.inner},
                {"knockout", g.knockout}};
}

// One glow: its object; several: a list of them; none: null.
Json glowsJson(const std::vector<stage::Glow>& glows) {
    if (glows.empty()) return nullptr;
    if (glows.size() == 1) return glowJson(glows.front());
    Json list = Json::array();
    for (const auto& f : glows) list.push_back(glowJson(f));
    return list;
}

// Picks the JSON form by the type the variant holds at run time. A type added to FieldValue falls
// into the last branch, so it needs a branch of its own unless Json can be built from it directly.
Json fieldJson(const stage::FieldValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, double>) {
                return compactNumber(v);
            } else if constexpr (std::is_same_v<T, stage::Point>) {
                return Json{{"x", compactNumber(v.x)}, {"y", compactNumber(v.y)}};
            } else if constexpr (std::is_same_v<T, stage::Matrix>) {
                return Json{{"a", compactNumber(v.a)},   {"b", compactNumber(v.b)},
                            {"c", compactNumber(v.c)},   {"d", compactNumber(v.d)},
                            {"tx", compactNumber(v.tx)}, {"ty", compactNumber(v.ty)}};
            } else if constexpr (std::is_same_v<T, std::weak_ptr<Node>>) {
                // The field holds its node weakly, so the node may be gone; that prints null, as
                // an unset field does. A living node prints only its name, which keeps fields that
                // point at each other from recursing.
                auto node = v.lock();
                return node ? Json(node->name()) : Json(nullptr);
            } else {
                return v;  // bool, int, string
            }
        },
        value);
}

// A text field's text; for any other node the text of its child `txt`.
Json textJson(const Node& node) {
    if (auto* field = dynamic_cast<const stage::TextField*>(&node)) return field->text();
    if (auto child = node.childByName("txt"))
        if (auto* field = dynamic_cast<const stage::TextField*>(child.get())) return field->text();
    return nullptr;
}

// Writes parents before their children. Depth counts named levels, since namedChildren looks
// through unnamed nodes: a named node inside an unnamed wrapper is indented as if the wrapper were
// absent.
void addTreeLines(const Node& node, int depth, std::vector<std::string>& out) {
    for (const auto& child : namedChildren(node)) {
        std::string line(static_cast<std::size_t>(depth) * 2, ' ');
        line += child->name() + " " + child->className();
        if (auto* clip = dynamic_cast<const stage::Clip*>(child.get())) {
            line += " " + std::to_string(clip->frame()) + "/" + std::to_string(clip->frameCount());
            if (auto label = clip->label(); !label.empty()) line += " " + label;
        } else if (auto* field = dynamic_cast<const stage::TextField*>(child.get())) {
            // dump() adds quotes and escapes line breaks, so a text of several lines still takes
            // one output line.
            line += " " + Json(field->text()).dump();
        }
        out.push_back(std::move(line));
        addTreeLines(*child, depth + 1, out);
    }
}

}  // namespace

// 2.34567 becomes 2346 / 1000 = 2.346; 5.0004 becomes 5000 / 1000 = 5 and is returned as an
// integer.
Json compactNumber(double v) {
    // JSON has no NaN or infinity.
    if (!std::isfinite(v)) return nullptr;
    double rounded = std::round(v * 1000) / 1000;
    if (rounded == 0) return 0;  // also turns -0 into 0
    // Below 9e15, which is under 2^53, a double holds whole numbers exactly and the cast to int64
    // cannot overflow. Larger values stay doubles.
    if (std::abs(rounded) < 9e15 && rounded == std::trunc(rounded)) return static_cast<std::int64_t>(rounded);
    return rounded;
}

// The Json type keeps insertion order, so the order of these assignments is the order of the
// printed keys.
Json dumpNode(const Node& node) {
    const auto* clip = dynamic_cast<const stage::Clip*>(&node);
    Json j;
    j["name"] = node.name();
    j["class"] = node.className();
    j["frame"] = clip ? Json(clip->frame()) : Json(nullptr);
    j["frames"] = clip ? Json(clip->frameCount()) : Json(nullptr);
    if (clip) {
        auto label = clip->label();
        j["label"] = label.empty() ? Json(nullptr) : Json(label);
    } else {
        j["label"] = nullptr;
    }
    j["playing"] = clip ? Json(clip->playing()) : Json(nullptr);
    j["visible"] = node.visible();
    j["x"] = compactNumber(node.x());
    j["y"] = compactNumber(node.y());
    j["rotation"] = compactNumber(node.rotation());
    j["scaleX"] = compactNumber(node.scaleX());
    j["scaleY"] = compactNumber(node.scaleY());
    j["alpha"] = compactNumber(node.alpha());
    j["pointer"] = node.takesPointer();
    j["pointerChildren"] = node.pointerChildren();
    j["text"] = textJson(node);
    j["tint"] = tintJson(node.tint());
    j["glow"] = glowsJson(node.glows());
    j["bounds"] = rectJson(node.bounds());
    // Starting from an explicit array makes a node without named children print [] and not null;
    // the fields object below does the same with {}.
    Json children = Json::array();
    for (const auto& child : namedChildren(node)) children.push_back(child->name());
    j["children"] = std::move(children);
    Json fields = Json::object();
    for (const auto& [name, value] : node.fields().all()) fields[name] = fieldJson(value);
    j["fields"] = std::move(fields);
    return j;
}

// The starting node gets no line itself; its nearest named descendants stand at depth 0.
std::vector<std::string> treeLines(const Node& node) {
    std::vector<std::string> out;
    addTreeLines(node, 0, out);
    return out;
}

std::vector<std::string> textLines(const Node& node) {
    std::vector<std::string> out;
    // Walked with a list of its own: a deep tree needs no deep stack.
    std::vector<const Node*> todo{&node};
    while (!todo.empty()) {
        const Node* n = todo.back();
        todo.pop_back();
        // Its children are never pushed, so a hidden node hides everything below it. Ancestors of
        // the starting node are not looked at.
        if (!n->visible()) continue;
        if (const auto* field = dynamic_cast<const stage::TextField*>(n); field && !field->text().empty()) {
            const stage::Rect b = field->bounds();
            out.push_back("text " + compactNumber(b.x).dump() + " " + compactNumber(b.y).dump() + " " +
                          compactNumber(b.width).dump() + " " + compactNumber(b.height).dump());
        }
        // The list is used as a stack, so children go on in reverse: for a, b the push order is b,
        // a, and a with its whole subtree is handled before b. That keeps painting order.
        const auto& kids = n->children();
        for (auto k = kids.rbegin(); k != kids.rend(); ++k) todo.push_back(k->get());
    }
    return out;
}

}  // namespace tally::automation
