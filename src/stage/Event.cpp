#include "stage/Event.h"

#include <algorithm>

#include "stage/Node.h"

namespace tally::stage {

ListenerId ListenerTable::nextId_ = 1;

Point PointerEvent::localPoint() const {
    return currentNode() ? currentNode()->fromStage(stage_) : stage_;
}

ListenerId ListenerTable::add(const std::string& type, Listener fn, bool once) {
    ListenerId id = nextId_++;
    auto& list = byType_[type];
    // Silent listeners of this type go now: a type that is never dispatched
    // (a frame tick nobody else hears) would otherwise keep them.
    std::erase_if(list, [](const Entry& e) {
        if (e.silent()) *e.alive = false;
        return e.silent();
    });
    list.push_back(Entry{id, std::make_shared<Listener>(std::move(fn)), once, std::make_shared<bool>(true)});
    return id;
}

ListenerId ListenerTable::add(const std::string& type, Listener fn, OwnerRef owner, bool once) {
    ListenerId id = add(type, std::move(fn), once);
    Entry& entry = byType_[type].back();
    entry.owned = true;
    entry.owner = std::move(owner);
    return id;
}

bool ListenerTable::remove(const std::string& type, ListenerId id) {
    auto it = byType_.find(type);
    if (it == byType_.end()) return false;
    auto& list = it->second;
    auto e = std::find_if(list.begin(), list.end(), [id](const Entry& x) { return x.id == id; });
    if (e == list.end()) return false;
    *e->alive = false;
    list.erase(e);
    if (list.empty()) byType_.erase(it);
    return true;
}

bool ListenerTable::remove(ListenerId id) {
    for (auto& [type, list] : byType_)
        for (const Entry& e : list)
            if (e.id == id) return remove(std::string(type), id);
    return false;
}

void ListenerTable::clear() {
    for (auto& [type, list] : byType_)
        for (Entry& e : list) *e.alive = false;
    byType_.clear();
}

bool ListenerTable::has(std::string_view type) const {
    return !byType_.empty() && count(type) > 0;
}

int ListenerTable::count(std::string_view type) const {
    auto it = byType_.find(type);
    if (it == byType_.end()) return 0;
    return static_cast<int>(
        std::count_if(it->second.begin(), it->second.end(), [](const Entry& e) { return !e.silent(); }));
}

void ListenerTable::invoke(Event& e) {
    auto it = byType_.find(e.type());
    if (it == byType_.end()) return;
    // Snapshot: listeners added by a handler wait for the next event, and
    // removed ones are skipped through their shared `alive` flag.
    std::vector<Entry> snapshot = it->second;
    for (const Entry& entry : snapshot) {
        if (!*entry.alive) continue;
        // The owner is held while its listener runs, so a handler that
        // takes its owner away (an activity that unloads itself) finishes
        // on a live object.
        std::shared_ptr<const void> owner = entry.owned ? entry.owner.lock() : nullptr;
        if (entry.owned && !owner) {
            remove(e.type(), entry.id);
            continue;
        }
        if (entry.once) remove(e.type(), entry.id);
        (*entry.fn)(e);
    }
}

}  // namespace tally::stage
