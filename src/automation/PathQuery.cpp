#include "automation/PathQuery.h"

#include <algorithm>
#include <map>
#include <set>

namespace tally::automation {

namespace {

using stage::Node;
using stage::NodePtr;

std::vector<std::string_view> splitSteps(std::string_view path) {
    std::vector<std::string_view> steps;
    std::size_t start = 0;
    while (true) {
        auto slash = path.find('/', start);
        steps.push_back(path.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return steps;
}

void collectNamed(const Node& node, std::vector<NodePtr>& out) {
    for (const auto& child : node.children()) {
        if (child->name().empty())
            collectNamed(*child, out);
        else
            out.push_back(child);
    }
}

// Every named node below `node` at any depth (named levels counted through
// unnamed chains), in drawing order.
void collectDescendants(const Node& node, std::vector<NodePtr>& out) {
    for (const auto& child : namedChildren(node)) {
        out.push_back(child);
        collectDescendants(*child, out);
    }
}

// Drawing order key: the child indices from the root down. An ancestor's key
// is a prefix of its descendants' and compares less, as it is drawn first.
std::vector<int> drawKey(const Node* node) {
    std::vector<int> key;
    for (; node->parent(); node = node->parent()) key.push_back(node->parent()->indexOf(node));
    std::reverse(key.begin(), key.end());
    return key;
}

bool shownOnScreen(const Node* node) {
    for (; node; node = node->parent())
        if (!node->visible()) return false;
    return true;
}

}  // namespace

std::vector<NodePtr> namedChildren(const Node& node) {
    std::vector<NodePtr> out;
    collectNamed(node, out);
    return out;
}

std::vector<NodePtr> findAll(const Node& root, std::string_view path) {
    auto steps = splitSteps(path);
    if (std::any_of(steps.begin(), steps.end(), [](auto s) { return s.empty(); })) return {};

    // The nodes reached so far; the root is where the search starts, and is
    // kept by `**` (zero levels) as a start but never returned.
    std::vector<const Node*> current = {&root};
    for (auto step : steps) {
        std::vector<const Node*> next;
        for (const auto* node : current) {
            std::vector<NodePtr> found;
            if (step == "**") {
                next.push_back(node);
                collectDescendants(*node, found);
            } else {
                for (auto& child : namedChildren(*node))
                    if (step == "*" || child->name() == step) found.push_back(std::move(child));
            }
            for (const auto& n : found) next.push_back(n.get());
        }
        std::set<const Node*> seen;
        current.clear();
        for (const auto* n : next)
            if (seen.insert(n).second) current.push_back(n);
    }
    std::map<std::vector<int>, NodePtr> ordered;
    for (const auto* n : current)
        if (n != &root) ordered.emplace(drawKey(n), const_cast<Node*>(n)->self());
    std::vector<NodePtr> out;
    for (auto& [key, n] : ordered) out.push_back(n);
    return out;
}

NodePtr findFrontmost(const Node& root, std::string_view path) {
    auto all = findAll(root, path);
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (shownOnScreen(it->get())) return *it;
    return all.empty() ? nullptr : all.back();
}

}  // namespace tally::automation
