/*
 * Supports activities in which items are dragged onto places. Items get their home position stored
 * when they are wired; a press starts a drag, and the release ends it and calls back into the
 * activity, which can then use the hit tests and the homing functions to decide where the item
 * stays. Homes live in the node's own fields, so the functions share no other state.
 */
#include "Vemora/Games/DragSupport.h"

#include "Vemora/Common.h"
#include "stage/Services.h"
#include "stage/Stage.h"

namespace tally::Vemora::Games {

// Tests the clip's x and y as one point, so a clip that merely overlaps the box does not count as
// held.
bool boxHoldsPositionOf(const stage::Node& box, const stage::Node& clip) {
    return box.containsPoint({clip.x(), clip.y()});
}

// Where places overlap, the first one in list order wins.
stage::Node* placeHolding(const std::vector<stage::NodePtr>& places, const stage::Node& item) {
    for (const auto& place : places)
        if (place && boxHoldsPositionOf(*place, item)) return place.get();
    return nullptr;
}

int countHeldBy(const stage::Node& box, const std::vector<stage::NodePtr>& items) {
    int count = 0;
    for (const auto& item : items)
        if (item && boxHoldsPositionOf(box, *item)) ++count;
    return count;
}

void storeHome(stage::Node& clip) {
    clip.fields().set(field::kPos, stage::Point{clip.x(), clip.y()});
}

// Without a stored home the current position stands in, so such a clip counts as at home and
// sending it home does not move it.
stage::Point homeOf(const stage::Node& clip) {
    return clip.fields().get<stage::Point>(field::kPos, stage::Point{clip.x(), clip.y()});
}

bool isAtHome(const stage::Node& clip) {
    stage::Point home = homeOf(clip);
    return clip.x() == home.x && clip.y() == home.y;
}

void sendHome(stage::Node& clip) {
    stage::Point home = homeOf(clip);
    clip.setPosition(home.x, home.y);
}

// Only items whose x and y equal the place's exactly are sent back, meaning those set onto it, not
// those lying somewhere inside it. `incoming` is skipped, so an item already set on the place does
// not evict itself. The result lists the items moved, for the caller's own bookkeeping.
std::vector<stage::Node*> sendHomeFrom(const stage::Node& place, const stage::Node& incoming,
                                       const std::vector<stage::NodePtr>& items) {
    std::vector<stage::Node*> sent;
    for (const auto& item : items) {
        if (!item || item.get() == &incoming || item->x() != place.x() || item->y() != place.y()) continue;
        sendHome(*item);
        sent.push_back(item.get());
    }
    return sent;
}

void dragUntilRelease(const stage::NodePtr& node, bool lockCenter, std::function<void()> onRelease) {
    stage::Stage* st = node ? node->stage() : nullptr;
    // Without a stage no drag begins and onRelease is never called.
    if (st == nullptr) return;
    st->beginDrag(node, lockCenter);
    // Heard on the stage, so a release over whatever lies above the dragged
    // clip ends the drag too (every pointer event bubbles up to the stage).
    // Tied to the dragged node: a node gone meanwhile ends nothing.
    stage::Node* dragged = node.get();
    st->listen(
        stage::events::kPointerUp,
        [st, dragged, onRelease = std::move(onRelease)](stage::Event&) {
            // Ends the drag only if this node is still the dragged one, so a drag of another node
            // goes on; onRelease runs either way.
            if (st->dragged() == dragged) st->endDrag();
            if (onRelease) onRelease();
        },
        node, true);
}

std::vector<stage::NodePtr> draggableItems(const stage::Node* container, const std::string& prefix, int count,
                                           std::string_view who, const HandlerLife& life,
                                           std::function<void(const stage::NodePtr&)> onRelease, bool raise) {
    std::vector<stage::NodePtr> items = numberedChildren(container, prefix, count, who);
    auto released = life.guard(std::move(onRelease));
    for (const auto& item : items) {
        if (!item) continue;
        // The home is wherever the item lies now, so wire the items before anything moves them;
        // wiring again after a move would make the new position the home.
        storeHome(*item);
        stage::Node* it = item.get();  // the listener lives on the item
        item->setHandCursor(true);
        item->listen(
            stage::events::kPointerDown,
            [it, released, raise](stage::Event&) {
                // Raising comes before the drag starts, so the item is already above its siblings
                // while it moves.
                if (raise) Common::getInstance().SetTop(it);
                // The release comes while the item lives (the drag's
                // listener is tied to it).
                dragUntilRelease(it->self(), false, [it, released] { released(it->self()); });
            },
            life);
    }
    return items;
}

void wireRotateButton(const stage::Node& container, const HandlerLife& life,
                      std::function<stage::Node*()> current, double step) {
    stage::NodePtr button = finder::lookUpOptional(&container, "btnRotate");
    if (!button) return;
    button->setHandCursor(true);
    button->listen(
        stage::events::kClick,
        [current = std::move(current), step](stage::Event&) {
            // The clip is asked for at each click, so the button follows a changing selection;
            // null means nothing is turned. A step of 90 takes a rotation of 0 to 90, then 180.
            if (stage::Node* clip = current()) clip->setRotation(clip->rotation() + step);
        },
        life);
}

void wireMenuButton(const stage::Node* container, const HandlerLife& life, std::function<void()> toggle) {
    stage::NodePtr button = finder::lookUp(container, "btnMenu");
    if (!button) return;
    button->setHandCursor(true);
    button->listen(
        stage::events::kClick, [toggle = std::move(toggle)](stage::Event&) { toggle(); }, life);
}

}  // namespace tally::Vemora::Games
