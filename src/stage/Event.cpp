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
    byType_[type].push_back(
        Entry{id, std::make_shared<Listener>(std::move(fn)), once, std::make_shared<bool>(true)});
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

bool ListenerTable::has(const std::string& type) const {
    auto it = byType_.find(type);
    return it != byType_.end() && !it->second.empty();
}

void ListenerTable::invoke(Event& e) {
    auto it = byType_.find(e.type());
    if (it == byType_.end()) return;
    // Snapshot: listeners added by a handler wait for the next event, and
    // removed ones are skipped through their shared `alive` flag.
    std::vector<Entry> snapshot = it->second;
    for (const Entry& entry : snapshot) {
        if (!*entry.alive) continue;
        if (entry.once) remove(e.type(), entry.id);
        (*entry.fn)(e);
    }
}

}  // namespace tally::stage
