/*
 * Scores a sorting task by tallying how many dragged items lie in each area. Set-up collects the
 * items and areas and sends the items home; the check then recounts from where the items are now,
 * so no tally is kept between drops.
 */
#include "Vemora/Games/Drag_Free_NoCopy_CountArea.h"

#include "Vemora/Common.h"
#include "stage/Services.h"

namespace tally::Vemora::Games {

namespace {

std::string joined(const std::vector<int>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out;
}

}  // namespace

void Drag_Free_NoCopy_CountArea::InitGame(const std::string& btnName, const std::string& areaName,
                                          int btnCount, int areaCount, const std::vector<int>& ans,
                                          stage::Node* container) {
    life_.renew();
    ans_ = ans;
    btns_ = draggableItems(container, btnName, btnCount, "Drag_Free_NoCopy_CountArea", life_,
                           [](const stage::NodePtr&) {});
    areas_ = numberedChildren(container, areaName, areaCount, "Drag_Free_NoCopy_CountArea");
    Restart();
}

void Drag_Free_NoCopy_CountArea::Restart() {
    stage::debuglog::write("restart");
    Common::getInstance().ResetBtnPos(btns_);
}

bool Drag_Free_NoCopy_CountArea::Check() {
    std::vector<int> counts;
    // A missing area counts as 0, which keeps the counts aligned with the answers by index.
    for (const auto& area : areas_) counts.push_back(area ? countHeldBy(*area, btns_) : 0);
    stage::debuglog::write(joined(counts) + " " + joined(ans_));
    // An area without an answer entry fails; answers past the last area are not compared.
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (i >= ans_.size() || ans_[i] != counts[i]) return false;
    return true;
}

}  // namespace tally::Vemora::Games
