/*
 * Snaps a dropped picture onto the place that holds it and later compares coordinates for exact
 * equality. InitGame-style wiring in Init sends each release to drop, which clears the place
 * before filling it; Check then needs only the positions, so no table of occupants is kept.
 */
#include "Vemora/Games/Drag_Fill.h"

#include "Vemora/Common.h"
#include "stage/Services.h"

namespace tally::Vemora::Games {

namespace {
constexpr const char* kWho = "Drag_Fill";
}

void Drag_Fill::Init(const std::string& btnName, const std::string& areaName, const std::vector<int>& ans,
                     stage::Node* container) {
    life_.renew();
    ans_ = ans;
    int count = static_cast<int>(ans_.size());
    btns_ = draggableItems(container, btnName, count, kWho, life_,
                           [this](const stage::NodePtr& item) { drop(*item); });
    areas_ = numberedChildren(container, areaName, count, kWho);
    Restart();
}

void Drag_Fill::drop(stage::Node& item) {
    stage::Node* area = placeHolding(areas_, item);
    // A miss leaves the picture where it was let go.
    if (!area) return;
    // A place holds one picture: the one there goes home.
    sendHomeFrom(*area, item, btns_);
    // Copying the coordinates unchanged is what lets Check compare doubles with !=.
    item.setPosition(area->x(), area->y());
}

void Drag_Fill::Restart() {
    Common::getInstance().ResetBtnPos(btns_);
}

bool Drag_Fill::Check() {
    for (std::size_t i = 0; i < areas_.size(); ++i) {
        // With answers {2, -1}, place 0 needs item 2 exactly on it and place 1 is passed over,
        // even if occupied.
        if (ans_[i] < 0) continue;
        auto owner = static_cast<std::size_t>(ans_[i]);
        if (owner >= btns_.size()) {
            stage::debuglog::write(std::string(kWho) + ": answer " + std::to_string(ans_[i]) +
                                   " names no item");
            return false;
        }
        const auto& item = btns_[owner];
        const auto& area = areas_[i];
        if (!item || !area || item->x() != area->x() || item->y() != area->y()) return false;
    }
    return true;
}

}  // namespace tally::Vemora::Games
