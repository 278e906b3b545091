/*
 * Defers an action until its node stands on a stage.
 */
#include "Vemora/AttachOnce.h"

#include <memory>

namespace tally::Vemora {

void whenFirstOnStage(stage::Node& node, std::function<void()> start) {
    if (node.onStage()) {
        start();
        return;
    }
    // The listener must know its own id to unlisten, yet the id exists only after `listen`
    // returns.
    auto id = std::make_shared<stage::ListenerId>(0);
    stage::Node* self = &node;
    *id = node.listen(stage::events::kAttached, [self, id, start = std::move(start)](stage::Event& e) {
        if (e.target() != self) return;  // a descendant's attach, should it bubble
        self->unlisten(*id);
        start();
    });
}

}  // namespace tally::Vemora
