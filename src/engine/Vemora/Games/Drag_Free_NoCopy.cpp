/*
 * Sets up a fixed set of draggable items, remembers the one released last and puts them all back
 * on restart. The shared set-up leaves out the closing restart, so that the board variant can
 * collect its places first. Each release goes through the virtual `dropped`, where that variant
 * snaps the piece.
 */
#include "Vemora/Games/Drag_Free_NoCopy.h"

#include "Vemora/Common.h"
#include "stage/Services.h"
#include "stage/Stage.h"

namespace tally::Vemora::Games {

// --- Drag_Free_NoCopy ---

void Drag_Free_NoCopy::InitGame(int btnCount, const std::string& btnName, stage::Node* container,
                                const std::vector<double>& scales, double rotateTri) {
    setUp(btnCount, btnName, container, scales, rotateTri);
    Restart();
}

void Drag_Free_NoCopy::setUp(int btnCount, const std::string& btnName, stage::Node* container,
                             const std::vector<double>& scales, double rotateTri) {
    life_.renew();
    scales_ = scales;
    perRotateValue_ = rotateTri;
    crtBtn_.reset();
    btns_ = draggableItems(container, btnName, btnCount, "Drag_Free_NoCopy", life_,
                           [this](const stage::NodePtr& item) {
                               crtBtn_ = item;
                               dropped(*item);
                           });
    // The button gets a getter, not an item, so it sees the current `crtBtn_`, which is null until
    // a first release and again after a restart.
    if (container)
        wireRotateButton(
            *container, life_, [this] { return crtBtn_.get(); }, perRotateValue_);
}

void Drag_Free_NoCopy::Restart() {
    stage::debuglog::write("restart Drag_Free_Copy");
    crtBtn_.reset();
    for (const auto& item : btns_) {
        if (!item) continue;
        // Without scales, a restart leaves each item's scale as it is.
        if (!scales_.empty()) {
            item->setScaleX(scales_[0]);
            item->setScaleY(scales_[0]);
        }
        item->setRotation(0);
        sendHome(*item);
    }
}

// --- Drag_Free_NoCopy_PinBan ---

void Drag_Free_NoCopy_PinBan::InitGame(int btnCount, const std::string& btnName, int areaCount,
                                       stage::Node* container, const std::vector<double>& scales,
                                       double rotateTri, bool isClose) {
    isClose_ = isClose;
    setUp(btnCount, btnName, container, scales, rotateTri);
    areas_ = numberedChildren(container, "area", areaCount, "Drag_Free_NoCopy_PinBan");
    Restart();
}

void Drag_Free_NoCopy_PinBan::dropped(stage::Node& item) {
    if (!isClose_ || !item.stage()) return;
    // The place drawn under the pointer, even where a piece already lies on
    // it (the topmost node there would be that piece).
    const stage::Point at = item.stage()->pointerPosition();
    // The loop runs on after a match, so the highest index wins: with areas 1 and 3 both under the
    // pointer, the piece goes to 3.
    stage::Node* place = nullptr;
    for (const auto& area : areas_)
        if (area && area->containsPoint(at, true)) place = area.get();
    if (!place) return;
    // A board place holds one piece: the one there goes home.
    sendHomeFrom(*place, item, Btns());
    // Copied unconverted, so piece and place must share a coordinate space.
    item.setPosition(place->x(), place->y());
}

}  // namespace tally::Vemora::Games
