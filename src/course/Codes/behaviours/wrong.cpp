/*
 * Lets a clip play through and then takes it off its parent.
 */
#include "Codes/behaviours/wrong.h"

namespace tally::Codes {

wrong::wrong(std::shared_ptr<const stage::Timeline> timeline) : stage::Clip(std::move(timeline)) {
    setFrameAction(kLastFrame, [this] {
        stop();
        removeFromParent();
    });
}

}  // namespace tally::Codes
