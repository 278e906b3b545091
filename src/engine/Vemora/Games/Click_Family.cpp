/*
 * Finds numbered child clips, turns a clip's name back into its index, compares frames with
 * expected ones, and ties listeners to the life of their owner. Lookups log a missing clip and
 * hand back null instead of failing, so the helpers that take clip lists check each entry they
 * use.
 */
#include "Vemora/Games/Click_Family.h"

#include <charconv>

#include "stage/Services.h"

namespace tally::Vemora::Games {

stage::ClipPtr namedClip(stage::Node* container, const std::string& name, const char* owner) {
    if (container == nullptr) {
        stage::debuglog::write(std::string(owner) + ": no container for " + name);
        return nullptr;
    }
    stage::NodePtr child = container->childByName(name);
    auto clip = std::dynamic_pointer_cast<stage::Clip>(child);
    if (!clip)
        stage::debuglog::write(std::string(owner) + ": " + name + (child ? " is not a clip" : " is missing"));
    return clip;
}

// The position in the result counts from 0 whatever `first` is: prefix "btn", count 3, first 1
// puts btn1 at entry 0 and btn3 at entry 2.
std::vector<stage::ClipPtr> collectClips(stage::Node* container, const std::string& prefix, int count,
                                         const char* owner, int first) {
    std::vector<stage::ClipPtr> clips;
    for (int i = 0; i < count; ++i)
        clips.push_back(namedClip(container, prefix + std::to_string(first + i), owner));
    return clips;
}

std::optional<int> indexBehind(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    int value = 0;
    const char* begin = name.data() + prefix.size();
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Parsing stops at the first non-digit, so "btnP3x" still gives 3, while a number too large
    // for int gives none. A minus sign is accepted ("btnP-1" gives -1), so callers that index with
    // the result must check its range.
    if (ec != std::errc{} || ptr == begin) return std::nullopt;
    return value;
}

int frameOf(const stage::ClipPtr& clip) {
    return clip ? clip->frame() : 0;
}

bool framesMatch(const std::vector<stage::ClipPtr>& clips, const std::vector<int>& expected,
                 const char* owner) {
    // The first mismatch ends the comparison, and an empty `expected` matches anything.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (i >= clips.size() || !clips[i]) {
            stage::debuglog::write(std::string(owner) + ": no clip " + std::to_string(i) + " for answer " +
                                   std::to_string(expected[i]));
            return false;
        }
        if (clips[i]->frame() != expected[i]) return false;
    }
    return true;
}

// The listener holds only a weak token, so it does not keep the guard alive; once the guard is
// gone the listener stays attached but does nothing.
stage::Listener HandlerGuard::onClip(std::function<void(stage::Clip&)> fn) const {
    std::weak_ptr<int> alive = alive_;
    return [alive, fn = std::move(fn)](stage::Event& e) {
        if (alive.expired()) return;
        if (auto* clip = dynamic_cast<stage::Clip*>(e.currentNode())) fn(*clip);
    };
}

void ListenerSlot::listen(stage::Node* node, const std::string& type, const HandlerGuard& guard,
                          std::function<void()> fn) {
    if (node == nullptr || active()) return;
    node_ = node;
    owned_ = node->weak_from_this();
    // Remembers whether a shared pointer owned the node at this moment, because later an expired
    // `owned_` alone could mean either a destroyed node or one that was never shared.
    shared_ = !owned_.expired();
    // The id is known only after listen returns, yet the handler needs it to remove itself, so
    // both share this cell, filled in below.
    auto id = std::make_shared<stage::ListenerId>(0);
    id_ = node->listen(type, [alive = guard.token(), fn = std::move(fn), id](stage::Event& e) {
        if (!alive.expired()) {
            fn();
        } else if (e.currentNode() != nullptr) {
            e.currentNode()->unlisten(*id);
        }
    });
    *id = id_;
}

void ListenerSlot::stop() {
    if (!active()) return;
    // A node that was shared and has expired is destroyed, so its raw pointer must not be touched;
    // the slot is then only cleared.
    if (!shared_ || !owned_.expired()) node_->unlisten(id_);
    node_ = nullptr;
    owned_.reset();
}

void onClickEach(const std::vector<stage::ClipPtr>& clips, const HandlerGuard& guard,
                 const std::function<void(stage::Clip&)>& fn) {
    for (const auto& clip : clips)
        if (clip) clip->listen(stage::events::kClick, guard.onClip(fn));
}

}  // namespace tally::Vemora::Games
