// The variants of the `game4` activity, one maker each (one file each).
#pragma once

#include <memory>

#include "Codes/activities/Controller.h"

namespace tally::Codes {

// Three number tiles, each onto the slot of its own index.
std::unique_ptr<Variant> makeGame4V23();

}  // namespace tally::Codes
