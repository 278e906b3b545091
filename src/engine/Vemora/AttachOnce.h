// Runs a start action once, when a node first stands on a stage: at once if
// it already does, else at its first attach. The attach listener is removed
// after it ran, so moving the node to another parent later (a module's root
// clip going from its loader into a host) does not start it again.
#pragma once

#include <functional>

#include "stage/Node.h"

namespace tally::Vemora {

void whenFirstOnStage(stage::Node& node, std::function<void()> start);

}  // namespace tally::Vemora
