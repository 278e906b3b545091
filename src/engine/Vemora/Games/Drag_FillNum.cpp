#include "Vemora/Games/Drag_FillNum.h"

#include <cmath>
#include <numbers>

#include "Vemora/Common.h"
#include "stage/Services.h"

namespace tally::Vemora::Games {

namespace {
constexpr const char* kWho = "Drag_FillNum";

// The angle of the transformed x axis, in degrees from -180 to 180: a = 0 and b = 1 give 90.
double rotationOf(const stage::Matrix& m) {
    return std::atan2(m.b, m.a) * 180 / std::numbers::pi;
}

// Without a stored transform the present matrix comes back, so applying the result changes
// nothing.
stage::Matrix homeTransform(const stage::Node& tile) {
    return tile.fields().get<stage::Matrix>(field::kTrans, tile.matrix());
}
}  // namespace

void Drag_FillNum::Init(const std::string& btnName, const std::string& areaName,
                        const std::vector<int>& btnNums, const std::vector<int>& ans, stage::Node* container,
                        bool isTransform) {
    life_.renew();
    ans_ = ans;
    isTransform_ = isTransform;
    btns_ = draggableItems(container, btnName, static_cast<int>(btnNums.size()), kWho, life_,
                           [this](const stage::NodePtr& tile) { drop(*tile); });
    for (std::size_t i = 0; i < btns_.size(); ++i) {
        if (!btns_[i]) continue;
        setTextOf(*btns_[i], std::to_string(btnNums[i]));
        if (isTransform_) btns_[i]->fields().set(field::kTrans, btns_[i]->matrix());
    }
    areas_ = numberedChildren(container, areaName, static_cast<int>(ans_.size()), kWho);
    // The check writes the number on each slot into the slot's text and
    // reads it back: a slot without one can never be right.
    for (const auto& area : areas_)
        if (area) namedChild<stage::TextField>(area.get(), "txt", kWho);
    areaTexts_.clear();
    for (const auto& area : areas_) areaTexts_.push_back(area ? textOf(*area) : std::string());
    Restart();
}

void Drag_FillNum::drop(stage::Node& tile) {
    stage::Node* area = placeHolding(areas_, tile);
    if (!area) {
        // A tile pulled off a turned slot still has that slot's angle, so the home angle is
        // restored while the tile stays where it was let go.
        if (isTransform_) tile.setRotation(rotationOf(homeTransform(tile)));
        return;
    }
    // A slot holds one tile: the one there goes home, so that no tile hides
    // under another and the check reads the tile the child sees.
    for (stage::Node* other : sendHomeFrom(*area, tile, btns_))
        if (isTransform_) other->setMatrix(homeTransform(*other));
    tile.setPosition(area->x(), area->y());
    if (isTransform_) tile.setMatrix(area->matrix());
}

void Drag_FillNum::Restart() {
    Common::getInstance().ResetBtnPos(btns_);
    // What a check wrote into the slots goes too.
    for (std::size_t i = 0; i < areas_.size(); ++i)
        if (areas_[i]) setTextOf(*areas_[i], areaTexts_[i]);
    if (!isTransform_) return;
    for (const auto& tile : btns_)
        if (tile) tile->setMatrix(homeTransform(*tile));
}

bool Drag_FillNum::Check() {
    return Check(ans_);
}

bool Drag_FillNum::Check(const std::vector<int>& answers) {
    for (const auto& area : areas_) {
        if (!area) continue;
        setTextOf(*area, "");
        // The test runs opposite to the one in drop: the tile's box is asked for the slot's
        // position, so a tile that covers a slot without having snapped counts too.
        for (const auto& tile : btns_)
            if (tile && boxHoldsPositionOf(*tile, *area)) setTextOf(*area, textOf(*tile));
    }
    for (std::size_t i = 0; i < areas_.size(); ++i) {
        // A missing slot yields an empty string, which equals no number, so the check fails.
        std::string found = areas_[i] ? textOf(*areas_[i]) : std::string();
        if (i >= answers.size()) {
            stage::debuglog::write(std::string(kWho) + ": no answer for slot " + std::to_string(i));
            return false;
        }
        // Texts are compared, not tile indices, so two tiles showing 7 are interchangeable.
        std::string expected = std::to_string(answers[i]);
        if (found != expected) {
            stage::debuglog::write(found + " " + expected);
            return false;
        }
    }
    return true;
}

}  // namespace tally::Vemora::Games
