/*
 * Switches a background child between two frames on pointer press and release, while the clip's
 * own timeline is held still.
 */
#include "Codes/behaviours/PressHighlight.h"

namespace tally::Codes {

PressHighlight::PressHighlight(std::shared_ptr<const stage::Timeline> timeline)
    : stage::Clip(std::move(timeline)) {
    stop();
    setFrameAction(1, [this] { stop(); });
    listen(stage::events::kPointerDown, [this](stage::Event&) { showBackground(2); });
    listen(stage::events::kPointerUp, [this](stage::Event&) { showBackground(1); });
}

void PressHighlight::showBackground(int frame) {
    // A missing `bg`, or one that is no clip, changes nothing.
    if (auto bg = std::dynamic_pointer_cast<stage::Clip>(childByName("bg"))) bg->showFrame(frame);
}

}  // namespace tally::Codes
