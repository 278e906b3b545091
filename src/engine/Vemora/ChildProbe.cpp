#include "Vemora/ChildProbe.h"

#include <algorithm>

#include "Vemora/Games/TemplateKit.h"
#include "stage/Services.h"
#include "stage/Stage.h"

namespace tally::Vemora {

namespace {

using Paths = std::set<std::string>;

// The path of `name` looked up in `parent`, below `root` ("container/host");
// empty when the parent is not inside the root (a look-up in the stage).
std::string pathBelow(const stage::Node* root, const stage::Node* parent, const std::string& name) {
    std::string path = name;
    for (const stage::Node* n = parent; n != root; n = n->parent()) {
        if (n == nullptr) return {};
        path = n->name() + "/" + path;
    }
    return path;
}

// Plain clips along each path, below the root.
void addChildren(stage::Node& root, const Paths& paths) {
    for (const std::string& path : paths) {
        stage::Node* at = &root;
        std::size_t from = 0;
        while (from <= path.size()) {
            const std::size_t slash = std::min(path.find('/', from), path.size());
            const std::string name = path.substr(from, slash - from);
            stage::NodePtr child = at->childByName(name);
            if (!child) {
                child = std::make_shared<stage::Clip>();
                child->setName(name);
                at->addChild(child);
            }
            at = child.get();
            from = slash + 1;
        }
    }
}

// A path names its parents too: "btn0/txt" stands for "btn0" as well.
Paths withParents(const Paths& paths) {
    Paths out;
    for (const auto& p : paths)
        for (auto slash = p.find('/');; slash = p.find('/', slash + 1)) {
            out.insert(p.substr(0, slash));
            if (slash == std::string::npos) break;
        }
    return out;
}

// One pass: the class made anew with `given` below its root.
LookedUp onePass(const module::ClassRegistry& registry, const std::string& className,
                 const std::string& variant, const LookedUp& given, bool& made) {
    auto timeline = std::make_shared<stage::Timeline>();
    timeline->frames.resize(1);
    stage::ClipPtr root = registry.create(className, {timeline, variant});
    made = root != nullptr;
    if (!root) return {};
    addChildren(*root, given.required);
    addChildren(*root, given.optional);
    LookedUp seen;
    auto previous =
        Games::finder::setObserver([&](const stage::Node* parent, const std::string& name, bool required) {
            const std::string path = pathBelow(root.get(), parent, name);
            if (!path.empty()) (required ? seen.required : seen.optional).insert(path);
        });
    {
        stage::Stage st(800, 600, 24);
        st.addChild(root);
        st.tick();
        // What the check and the restart look up counts too (the slots'
        // texts that a check reads).
        for (const char* button : {"btnCheck", "btnRestart"}) {
            if (auto b = root->childByName(button)) {
                stage::PointerEvent click(stage::events::kClick, true, {}, false);
                b->dispatch(click);
                st.tick();
            }
        }
        st.removeChild(root.get());
    }
    Games::finder::setObserver(std::move(previous));
    seen.required = withParents(seen.required);
    for (const auto& p : seen.required) seen.optional.erase(p);
    return seen;
}

}  // namespace

LookedUp probeChildren(const module::ClassRegistry& registry, const std::string& className,
                       const std::string& variant) {
    // The first passes miss every child: their debug-log lines say nothing.
    auto sink = stage::debuglog::setSink([](std::string_view) {});
    LookedUp found;
    for (int pass = 0; pass < 8; ++pass) {
        bool made = false;
        LookedUp seen = onePass(registry, className, variant, found, made);
        if (!made) break;
        const bool same = seen.required == found.required && seen.optional == found.optional;
        found = std::move(seen);
        if (same) break;
    }
    stage::debuglog::setSink(std::move(sink));
    return found;
}

const LookedUp& ChildProbe::of(const std::string& className, const std::string& variant) {
    const auto key = std::make_pair(className, variant);
    auto it = made_.find(key);
    if (it == made_.end()) it = made_.emplace(key, probeChildren(registry_, className, variant)).first;
    return it->second;
}

}  // namespace tally::Vemora
