/*
 * Gives the templates their helpers for finding children by name, reading texts and frames, and
 * attaching listeners. Lookups by name pass through `lookUp` or `lookUpOptional`, which tell the
 * observer before they search, so it hears of names that are not found too. Absent children are
 * tolerated: the helpers skip them or answer with null, an empty text or frame 0. Listeners are
 * tied to a `HandlerLife`, and a `ListenerSlot` also remembers its node so that it can detach
 * early.
 */
#include "Vemora/Games/TemplateKit.h"

#include <algorithm>
#include <charconv>

#include "stage/Runtime.h"
#include "stage/Services.h"

namespace tally::Vemora::Games {

namespace finder {

namespace {
// The observer lives in the runtime in use.
struct ObserverSlot {
    Observer fn;
};
Observer& observer() {
    return stage::Runtime::current().get<ObserverSlot>().fn;
}
}  // namespace

Observer setObserver(Observer next) {
    return std::exchange(observer(), std::move(next));
}

stage::NodePtr lookUp(const stage::Node* parent, const std::string& name) {
    if (const Observer& see = observer()) see(parent, name, true);
    return parent ? parent->childByName(name) : nullptr;
}

stage::NodePtr lookUpOptional(const stage::Node* parent, const std::string& name) {
    if (const Observer& see = observer()) see(parent, name, false);
    return parent ? parent->childByName(name) : nullptr;
}

stage::NodePtr walk(const stage::Node* root, const std::string& path) {
    const stage::Node* at = root;
    std::size_t from = 0;
    while (true) {
        // For "cake/cake" the first slash is at 4, so "cake" is looked up and `from` becomes 5;
        // the next search finds no slash and is capped at 9, the path's size, which marks the last
        // step.
        const std::size_t slash = std::min(path.find('/', from), path.size());
        stage::NodePtr node = lookUp(at, path.substr(from, slash - from));
        if (!node || slash == path.size()) return node;
        at = node.get();
        from = slash + 1;
    }
}

void reportMissing(const stage::Node* parent, const std::string& name, std::string_view who,
                   const stage::Node* found) {
    // An unnamed parent is reported by its class, so the line still tells where the search was.
    std::string where = parent ? (parent->name().empty() ? parent->className() : parent->name()) : "nothing";
    std::string line = std::string(who) + ": no child " + name + " in " + where;
    if (found) line += " (a " + found->className() + ")";
    stage::debuglog::write(line);
}

}  // namespace finder

std::optional<int> indexBehind(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    int value = 0;
    const char* begin = name.data() + prefix.size();
    const char* end = name.data() + name.size();
    // Reading stops at the first character that cannot belong to the number. "btnP3" behind "btnP"
    // gives 3; a number too large for `int` sets `ec` and gives none.
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc{} || ptr == begin) return std::nullopt;
    return value;
}

stage::TextField* textField(const stage::Node& node) {
    return dynamic_cast<stage::TextField*>(finder::lookUpOptional(&node, "txt").get());
}

std::string textOf(const stage::Node& node) {
    const stage::TextField* t = textField(node);
    return t ? t->text() : std::string();
}

void setTextOf(stage::Node& node, const std::string& text) {
    if (stage::TextField* t = textField(node)) t->setText(text);
}

int frameOf(const stage::ClipPtr& clip) {
    return clip ? clip->frame() : 0;
}

bool framesMatch(const std::vector<stage::ClipPtr>& clips, const std::vector<int>& expected,
                 std::string_view who) {
    // The loop runs over `expected`, so an empty list matches whatever the clips show.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (i >= clips.size() || !clips[i]) {
            stage::debuglog::write(std::string(who) + ": no clip " + std::to_string(i) + " for answer " +
                                   std::to_string(expected[i]));
            return false;
        }
        if (clips[i]->frame() != expected[i]) return false;
    }
    return true;
}

void showIf(const stage::NodePtr& node, bool show) {
    if (node) node->setVisible(show);
}

void onClickEach(const std::vector<stage::ClipPtr>& clips, const HandlerLife& life,
                 const std::function<void(stage::Clip&)>& fn) {
    for (const auto& clip : clips) {
        if (!clip) continue;
        stage::Clip* c = clip.get();  // the listener lives on the clip
        c->setHandCursor(true);
        // The raw pointer avoids a cycle: a `ClipPtr` captured here would let the clip keep itself
        // alive through its own listener.
        c->listen(
            stage::events::kClick, [c, fn](stage::Event&) { fn(*c); }, life);
    }
}

void ListenerSlot::listen(stage::Node* node, const std::string& type, const HandlerLife& life,
                          std::function<void()> fn) {
    // While on, the slot keeps its first node and function, even when asked for others.
    if (node == nullptr || active()) return;
    stop();
    node_ = node;
    owned_ = node->weak_from_this();
    // A node held by no shared pointer gives an empty `owned_` from the start; the flag tells that
    // case from a shared node destroyed later.
    shared_ = !owned_.expired();
    life_ = life.ref();
    id_ = node->listen(
        type, [fn = std::move(fn)](stage::Event&) { fn(); }, life);
}

void ListenerSlot::stop() {
    if (!active()) return;
    // Once a shared node is gone, `node_` dangles and must not be used; the slot is then just
    // emptied.
    if (!shared_ || !owned_.expired()) node_->unlisten(id_);
    node_ = nullptr;
    owned_.reset();
    life_.reset();
}

}  // namespace tally::Vemora::Games
