/*
 * Sorting exercise: items are dragged into areas, and an answer list says which area each item
 * belongs in. InitGame collects items and areas, wires the drag and rotate handlers and ends in
 * Restart. Each release goes through drop, which remembers the item for the rotate button and may
 * snap it to an area. Check reads only the present positions, so rotation never affects the
 * result.
 */
#include "Vemora/Games/Drag_Classify.h"

#include "stage/Services.h"

namespace tally::Vemora::Games {

namespace {
constexpr const char* kWho = "Drag_Classify";
}

void Drag_Classify::InitGame(const std::string& btnName, const std::string& areaName, int areaCount,
                             const std::vector<int>& ans, stage::Node* container, bool isAutoPos,
                             double rotateTri) {
    life_.renew();
    ans_ = ans;
    isAutoPos_ = isAutoPos;
    perRotateValue_ = rotateTri;
    crtBtn_.reset();
    // The answer list sets the item count, so ans_ must be filled first: three answers collect
    // items 0 to 2.
    btns_ = draggableItems(
        container, btnName, static_cast<int>(ans_.size()), kWho, life_,
        [this](const stage::NodePtr& item) { drop(item); }, true);
    areas_ = numberedChildren(container, areaName, areaCount, kWho);
    if (container)
        wireRotateButton(
            *container, life_, [this] { return crtBtn_.get(); }, perRotateValue_);
    Restart();
}

void Drag_Classify::drop(const stage::NodePtr& item) {
    crtBtn_ = item;
    if (!isAutoPos_) return;
    // Areas may hold several items, so nothing already there is sent home.
    if (stage::Node* area = placeHolding(areas_, *item)) item->setPosition(area->x(), area->y());
}

void Drag_Classify::Restart() {
    stage::debuglog::write("restart");
    crtBtn_.reset();
    for (const auto& item : btns_) {
        if (!item) continue;
        item->setScaleX(1);
        item->setScaleY(1);
        sendHome(*item);
        item->setRotation(0);
    }
}

bool Drag_Classify::Check() {
    return Check(ans_);
}

bool Drag_Classify::Check(const std::vector<int>& answers) {
    for (std::size_t i = 0; i < btns_.size(); ++i) {
        // A list shorter than the items fails; surplus answers are ignored.
        if (i >= answers.size()) {
            stage::debuglog::write(std::string(kWho) + ": no answer for item " + std::to_string(i));
            return false;
        }
        if (answers[i] == kNoArea) {
            if (btns_[i] && placeHolding(areas_, *btns_[i])) return false;
            continue;
        }
        // Other negative answers leave the item unchecked, wherever it lies.
        if (answers[i] < 0) continue;
        auto group = static_cast<std::size_t>(answers[i]);
        if (group >= areas_.size()) {
            stage::debuglog::write(std::string(kWho) + ": answer " + std::to_string(answers[i]) +
                                   " names no area");
            return false;
        }
        // Answer 1 needs the item inside areas_[1]; a missing item or area fails.
        if (!btns_[i] || !areas_[group] || !boxHoldsPositionOf(*areas_[group], *btns_[i])) return false;
    }
    return true;
}

}  // namespace tally::Vemora::Games
