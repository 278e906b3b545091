/*
 * Runs a callback once: at once if the node is on stage, otherwise at its own first added-to-stage
 * event.
 */
#include "Vemora/AttachOnce.h"

#include <memory>

namespace tally::Vemora {

void whenFirstOnStage(stage::DisplayObject& node, std::function<void()> start) {
    if (node.onStage()) {
        start();
        return;
    }
    // The id is known only after addEventListener returns, so the listener shares a slot that is
    // filled in afterwards.
    auto id = std::make_shared<stage::ListenerId>(0);
    stage::DisplayObject* self = &node;
    *id = node.addEventListener(stage::events::kAddedToStage,
                                [self, id, start = std::move(start)](stage::Event& e) {
                                    if (e.target() != self)
                                        return;  // a descendant's attach, should it bubble
                                    self->removeEventListener(*id);
                                    start();
                                });
}

}  // namespace tally::Vemora
