#include "Vemora/Games/DragSupport.h"

#include "Vemora/Common.h"
#include "stage/Services.h"
#include "stage/Stage.h"

namespace tally::Vemora::Games {

bool boxHoldsPositionOf(const stage::Node& box, const stage::Node& clip) {
    return box.containsPoint({clip.x(), clip.y()});
}

void storeHome(stage::Node& clip) {
    clip.fields().set(field::kPos, stage::Point{clip.x(), clip.y()});
}

stage::Point homeOf(const stage::Node& clip) {
    return clip.fields().get<stage::Point>(field::kPos, stage::Point{clip.x(), clip.y()});
}

bool isAtHome(const stage::Node& clip) {
    stage::Point home = homeOf(clip);
    return clip.x() == home.x && clip.y() == home.y;
}

void dragUntilRelease(const stage::NodePtr& node, bool lockCenter, std::function<void()> onRelease) {
    stage::Stage* st = node ? node->stage() : nullptr;
    if (st == nullptr) return;
    st->beginDrag(node, lockCenter);
    // Heard on the stage, so a release over whatever lies above the dragged
    // clip ends the drag too (every pointer event bubbles up to the stage).
    std::weak_ptr<stage::Node> weak = node;
    st->listen(
        stage::events::kPointerUp,
        [st, weak, onRelease = std::move(onRelease)](stage::Event&) {
            stage::NodePtr dragged = weak.lock();
            if (!dragged) return;
            if (st->dragged() == dragged.get()) st->endDrag();
            if (onRelease) onRelease();
        },
        true);
}

std::vector<stage::NodePtr> draggableItems(const stage::Node* container, const std::string& prefix, int count,
                                           std::string_view who, const HandlerLife& life,
                                           std::function<void(const stage::NodePtr&)> onRelease, bool raise) {
    std::vector<stage::NodePtr> items = numberedChildren(container, prefix, count, who);
    for (const auto& item : items) {
        if (!item) continue;
        storeHome(*item);
        std::weak_ptr<stage::Node> weak = item;
        item->listen(stage::events::kPointerDown, life.guard([weak, onRelease, raise](stage::Event&) {
            stage::NodePtr it = weak.lock();
            if (!it) return;
            if (raise) Common::getInstance().SetTop(it.get());
            dragUntilRelease(it, false, [weak, onRelease] {
                if (stage::NodePtr released = weak.lock()) onRelease(released);
            });
        }));
    }
    return items;
}

void wireRotateButton(const stage::Node& container, const HandlerLife& life,
                      std::function<stage::Node*()> current, double step) {
    stage::NodePtr button = container.childByName("btnRotate");
    if (!button) return;
    button->listen(stage::events::kClick, life.guard([current = std::move(current), step](stage::Event&) {
        if (stage::Node* clip = current()) clip->setRotation(clip->rotation() + step);
    }));
}

void wireMenuButton(const stage::Node* container, const HandlerLife& life, std::function<void()> toggle) {
    stage::NodePtr button = container ? container->childByName("btnMenu") : nullptr;
    if (!button) return;
    button->listen(stage::events::kClick,
                   life.guard([toggle = std::move(toggle)](stage::Event&) { toggle(); }));
}

}  // namespace tally::Vemora::Games
