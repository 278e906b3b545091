// Events and listeners. Event types are texts; the runtime's own types are
// the constants in `events`. Custom events derive from `Event` and carry
// whatever payload they need.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "stage/Geometry.h"

namespace tally::stage {

class DisplayObject;

namespace events {
inline constexpr const char* kMouseDown = "mouseDown";
inline constexpr const char* kMouseUp = "mouseUp";
inline constexpr const char* kClick = "click";
inline constexpr const char* kMouseMove = "mouseMove";
inline constexpr const char* kMouseOver = "mouseOver";  // bubbles; raised also between own children
inline constexpr const char* kMouseOut = "mouseOut";    // bubbles; raised also between own children
inline constexpr const char* kRollOver = "rollOver";    // does not bubble; not between own children
inline constexpr const char* kRollOut = "rollOut";      // does not bubble; not between own children
inline constexpr const char* kEnterFrame = "enterFrame";  // broadcast to every node on stage
inline constexpr const char* kAddedToStage = "addedToStage";
inline constexpr const char* kRemovedFromStage = "removedFromStage";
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
    DisplayObject* target() const { return target_; }
    DisplayObject* currentTarget() const { return currentTarget_; }
    Phase phase() const { return phase_; }
    // Stops the event from reaching further nodes (listeners of the
    // current node still run).
    void stopPropagation() { stopped_ = true; }
    bool propagationStopped() const { return stopped_; }

private:
    friend class DisplayObject;
    std::string type_;
    bool bubbles_;
    DisplayObject* target_ = nullptr;
    DisplayObject* currentTarget_ = nullptr;
    Phase phase_ = Phase::AtTarget;
    bool stopped_ = false;
};

// Pointer events carry the pointer in stage coordinates and in the
// coordinates of the current target.
class MouseEvent : public Event {
public:
    MouseEvent(std::string type, bool bubbles, Point stagePoint, bool buttonDown)
        : Event(std::move(type), bubbles), stage_(stagePoint), buttonDown_(buttonDown) {}
    Point stagePoint() const { return stage_; }
    double stageX() const { return stage_.x; }
    double stageY() const { return stage_.y; }
    Point localPoint() const;  // in currentTarget's coordinates
    bool buttonDown() const { return buttonDown_; }
    // The other object of a roll/over/out pair (the one entered or left), or null.
    DisplayObject* relatedObject() const { return related_; }
    void setRelatedObject(DisplayObject* o) { related_ = o; }

private:
    Point stage_;
    bool buttonDown_;
    DisplayObject* related_ = nullptr;
};

using Listener = std::function<void(Event&)>;
using ListenerId = std::uint64_t;

// Listener table of one node. Dispatch walks a snapshot, so listeners may
// add or remove listeners (their own included) while an event is under way;
// a listener removed during dispatch is not called afterwards.
class ListenerTable {
public:
    ListenerId add(const std::string& type, Listener fn, bool once);
    bool remove(const std::string& type, ListenerId id);
    bool remove(ListenerId id);
    void clear();
    bool has(const std::string& type) const;
    // Calls the listeners of `e.type()` that are registered at the call.
    void invoke(Event& e);

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> fn;  // shared so a snapshot survives removal
        bool once;
        std::shared_ptr<bool> alive;
    };
    std::map<std::string, std::vector<Entry>, std::less<>> byType_;
    static ListenerId nextId_;
};

}  // namespace tally::stage
