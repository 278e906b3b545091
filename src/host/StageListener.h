// Lets the layers above the hosts see the stage a host runs: the program
// installs one listener at start, and each host announces its stage when it
// is ready and null before it goes.
#pragma once

#include <functional>

#include "stage/Stage.h"

namespace tally::host {

using StageListener = std::function<void(stage::Stage*)>;

void setStageListener(StageListener listener);
void announceStage(stage::Stage* stage);

}  // namespace tally::host
