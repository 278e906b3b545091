// Events and listeners. Event types are texts; the runtime's own types are
// the constants in `events`. Custom events derive from `Event` and carry
// whatever payload they need.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "stage/Geometry.h"

namespace tally::stage {

class Node;

namespace events {
inline constexpr const char* kPointerDown = "pointerDown";
inline constexpr const char* kPointerUp = "pointerUp";
inline constexpr const char* kClick = "click";
inline constexpr const char* kPointerMove = "pointerMove";
inline constexpr const char* kPointerOver = "pointerOver";    // bubbles; raised also between own children
inline constexpr const char* kPointerOut = "pointerOut";      // bubbles; raised also between own children
inline constexpr const char* kPointerEnter = "pointerEnter";  // does not bubble; not between own children
inline constexpr const char* kPointerLeave = "pointerLeave";  // does not bubble; not between own children
inline constexpr const char* kFrameTick = "frameTick";        // broadcast to every node on stage
inline constexpr const char* kAttached = "attached";
inline constexpr const char* kDetached = "detached";
inline constexpr const char* kAdded = "added";      // bubbles, target is the added child
inline constexpr const char* kRemoved = "removed";  // bubbles, target is the removed child
}  // namespace events

class Event {
public:
    enum class Phase : std::uint8_t { Capturing, AtTarget, Bubbling };

    explicit Event(std::string type, bool bubbles = false) : type_(std::move(type)), bubbles_(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    Node* target() const { return target_; }
    Node* currentNode() const { return currentNode_; }
    Phase phase() const { return phase_; }
    // Stops the event from reaching further nodes (listeners of the
    // current node still run).
    void stopPropagation() { stopped_ = true; }
    bool propagationStopped() const { return stopped_; }

private:
    friend class Node;
    std::string type_;
    bool bubbles_;
    Node* target_ = nullptr;
    Node* currentNode_ = nullptr;
    Phase phase_ = Phase::AtTarget;
    bool stopped_ = false;
};

// Pointer events carry the pointer in stage coordinates and in the
// coordinates of the current target.
class PointerEvent : public Event {
public:
    PointerEvent(std::string type, bool bubbles, Point stagePoint, bool pressed)
        : Event(std::move(type), bubbles), stage_(stagePoint), pressed_(pressed) {}
    Point stagePoint() const { return stage_; }
    Point localPoint() const;  // in currentNode's coordinates
    bool pressed() const { return pressed_; }
    // The other object of a roll/over/out pair (the one entered or left), or null.
    Node* relatedNode() const { return related_; }
    void setRelatedNode(Node* o) { related_ = o; }

private:
    Point stage_;
    bool pressed_;
    Node* related_ = nullptr;
};

using Listener = std::function<void(Event&)>;
using ListenerId = std::uint64_t;

// What a listener may be tied to: anything held by a shared pointer (a
// node's `weak_from_this()`, a `ListenerOwner`). A listener added with an
// owner runs only while the owner lives; the first event after the owner
// is gone drops it unheard.
using OwnerRef = std::weak_ptr<const void>;

// An owner for objects that are not held by a shared pointer themselves (an
// exercise template, a variant): the listeners added with it fall silent,
// and are dropped, when it is destroyed or renewed.
class ListenerOwner {
public:
    ListenerOwner() = default;
    // One owner, one token: a copy would keep the listeners alive.
    ListenerOwner(const ListenerOwner&) = delete;
    ListenerOwner& operator=(const ListenerOwner&) = delete;
    // Ends the listeners added so far; later ones belong to the new token.
    void renew() { token_ = std::make_shared<char>(); }
    OwnerRef ref() const { return token_; }
    operator OwnerRef() const { return token_; }  // so that `listen(type, fn, owner)` reads plainly

private:
    std::shared_ptr<char> token_ = std::make_shared<char>();
};

// Listener table of one node. Dispatch walks a snapshot, so listeners may
// add or remove listeners (their own included) while an event is under way;
// a listener removed during dispatch is not called afterwards.
class ListenerTable {
public:
    ListenerId add(const std::string& type, Listener fn, bool once);
    ListenerId add(const std::string& type, Listener fn, OwnerRef owner, bool once);
    bool remove(const std::string& type, ListenerId id);
    bool remove(ListenerId id);
    void clear();
    // Listeners of that type that would run (an owner gone silences one).
    bool has(std::string_view type) const;
    int count(std::string_view type) const;
    // Calls the listeners of `e.type()` that are registered at the call.
    void invoke(Event& e);

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> fn;  // shared so a snapshot survives removal
        bool once;
        std::shared_ptr<bool> alive;
        bool owned = false;
        OwnerRef owner = {};
        bool silent() const { return owned && owner.expired(); }
    };
    std::map<std::string, std::vector<Entry>, std::less<>> byType_;
    static ListenerId nextId_;
};

}  // namespace tally::stage
