/*
 * Holds a timeline at set frames and ends by making a neighbour visible.
 */
#include "Codes/behaviours/StagedReveal.h"

namespace tally::Codes {

StagedReveal::StagedReveal(std::shared_ptr<const stage::Timeline> timeline)
    : stage::Clip(std::move(timeline)) {
    stop();
    setFrameAction(1, [this] { stop(); });
    setFrameAction(kFirstStop, [this] { stop(); });
    setFrameAction(kLastFrame, [this] {
        stop();
        // Detached from any parent, the clip has no sibling to show.
        if (parent() == nullptr) return;
        if (auto sibling = parent()->childByName("mc1")) sibling->setVisible(true);
    });
}

}  // namespace tally::Codes
