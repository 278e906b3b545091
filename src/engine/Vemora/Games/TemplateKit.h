// What every exercise template shares, and the activity variants with rules
// of their own too: the finder of named children (one rule for a missing
// child), the numbered families `btn0`, `btn1`, ..., the index read back
// from a clicked child's name, the text child `txt`, and the token that
// silences a template's old handlers when it is set up again or goes away.
// The drag templates add their own pieces in DragSupport.h.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stage/Clip.h"
#include "stage/Leaves.h"
#include "stage/Node.h"

namespace tally::Vemora::Games {

// --- finding named children ---

namespace finder {
// Sees every child name that the finder is asked for, with the parent it is
// looked up in (null when there is none), found or not, and whether the
// asker needs it (false for an optional child such as `btnRotate`). For
// the content builder's probe and for tests: one observer at a time in each
// runtime (stage/Runtime.h), none by default.
using Observer = std::function<void(const stage::Node* parent, const std::string& name, bool required)>;
// Installs `observer` (an empty one removes it) and returns the one it replaces.
Observer setObserver(Observer observer);

// The child of that name, reported to the observer; null for a null parent.
stage::NodePtr lookUp(const stage::Node* parent, const std::string& name);
// The same for a child that content may leave out.
stage::NodePtr lookUpOptional(const stage::Node* parent, const std::string& name);
// The node at `path` (child names joined by '/', "cake/cake") below `root`,
// each step looked up as above; null when a step is missing.
stage::NodePtr walk(const stage::Node* root, const std::string& path);
// The one debug-log line of a missing child:
// "<who>: no child <name> in <parent>", with " (a <class>)" behind it when
// a child of that name is there but not of the kind asked for.
void reportMissing(const stage::Node* parent, const std::string& name, std::string_view who,
                   const stage::Node* found);
// `node` as a `T`, or null and the line of a missing child.
template <class T>
std::shared_ptr<T> asKind(const stage::NodePtr& node, const stage::Node* parent, const std::string& name,
                          std::string_view who) {
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(node);
    if (!typed) reportMissing(parent, name, who, node.get());
    return typed;
}
}  // namespace finder

// The named child of `parent` as a `T` (any node by default), or null and
// one debug-log line (see `finder::reportMissing`) when it is missing or of
// another kind. `who` names the template or variant that asks.
template <class T = stage::Node>
std::shared_ptr<T> namedChild(const stage::Node* parent, const std::string& name, std::string_view who) {
    return finder::asKind<T>(finder::lookUp(parent, name), parent, name, who);
}

// The node at `path` below `root` as a `T`, or null and one debug-log line
// naming the whole path when a step is missing or the end is of another kind.
template <class T = stage::Node>
std::shared_ptr<T> namedPath(const stage::Node* root, const std::string& path, std::string_view who) {
    return finder::asKind<T>(finder::walk(root, path), root, path, who);
}

// Children `prefix + first` .. `prefix + (first + count - 1)` in index
// order; a missing one leaves a null entry (so indexes stay aligned) and
// its debug-log line.
template <class T = stage::Node>
std::vector<std::shared_ptr<T>> numberedChildren(const stage::Node* parent, const std::string& prefix,
                                                 int count, std::string_view who, int first = 0) {
    std::vector<std::shared_ptr<T>> out;
    for (int i = 0; i < count; ++i)
        out.push_back(namedChild<T>(parent, prefix + std::to_string(first + i), who));
    return out;
}

// The decimal index behind `prefix` in `name` ("btnP3", "btnP" -> 3); none
// when the name does not start with the prefix or no number follows.
std::optional<int> indexBehind(const std::string& name, const std::string& prefix);

// --- texts ---

// The node's text child `txt`, or null (a tile may carry no text).
stage::TextField* textField(const stage::Node& node);
std::string textOf(const stage::Node& node);
void setTextOf(stage::Node& node, const std::string& text);

// --- frames ---

// The frame of a clip, 0 for none.
int frameOf(const stage::ClipPtr& clip);

// Whether clip i shows frame expected[i] for every entry of `expected`
// (clips behind its end are not compared). An entry with no clip to show it
// gives false, with a debug-log line naming `who`.
bool framesMatch(const std::vector<stage::ClipPtr>& clips, const std::vector<int>& expected,
                 std::string_view who);

// Shows or hides the node, if there is one.
void showIf(const stage::NodePtr& node, bool show);

// --- handlers ---

// The token of one set-up of a template. Listeners attached with it
// (`node->listen(type, fn, life)`) and callbacks wrapped in `guard` reach
// the template only while the token lasts: a template renews it at each
// set-up, so handlers of an earlier set-up fall silent, and they end with
// the template.
class HandlerLife : public stage::ListenerOwner {
public:
    // `fn` wrapped so that it does nothing once the template is gone or set
    // up again (for callbacks that are not listeners: the end of a drag).
    template <class Fn>
    auto guard(Fn fn) const {
        return [alive = ref(), fn = std::move(fn)](auto&&... args) {
            if (!alive.expired()) fn(std::forward<decltype(args)>(args)...);
        };
    }
};

// Attaches a click listener (kept for the life of the clip) to every clip
// of the list; it runs `fn` with the clicked clip while `life` lasts.
void onClickEach(const std::vector<stage::ClipPtr>& clips, const HandlerLife& life,
                 const std::function<void(stage::Clip&)>& fn);

// One listener that is on or off: `listen` adds it unless it is on already
// (so a second start keeps one listener), `stop` takes it off. The listener
// belongs to `life`: once that ends (the template set up again or gone) it
// falls silent and the slot counts as off, so it can be started anew.
class ListenerSlot {
public:
    void listen(stage::Node* node, const std::string& type, const HandlerLife& life,
                std::function<void()> fn);
    void stop();
    bool active() const { return node_ != nullptr && !life_.expired(); }

private:
    stage::Node* node_ = nullptr;
    std::weak_ptr<stage::Node> owned_;  // empty for a node no shared pointer holds (a stage)
    bool shared_ = false;
    stage::OwnerRef life_;
    stage::ListenerId id_ = 0;
};

}  // namespace tally::Vemora::Games
