/*
 * A clip that stands still itself and shows presses through its child `bg`: frame 2 on mouse down,
 * frame 1 on mouse up.
 */
#include "Codes/behaviours/PressHighlight.h"

namespace tally::Codes {

PressHighlight::PressHighlight(std::shared_ptr<const stage::Timeline> timeline)
    : stage::Clip(std::move(timeline)) {
    stop();
    setFrameAction(1, [this] { stop(); });
    addEventListener(stage::events::kMouseDown, [this](stage::Event&) { showBackground(2); });
    addEventListener(stage::events::kMouseUp, [this](stage::Event&) { showBackground(1); });
}

void PressHighlight::showBackground(int frame) {
    // Without a clip named `bg`, nothing happens.
    if (auto bg = std::dynamic_pointer_cast<stage::Clip>(childByName("bg"))) bg->gotoAndStop(frame);
}

}  // namespace tally::Codes
