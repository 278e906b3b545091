// The variants of the `game2` activity, one maker each (one file each).
#pragma once

#include <memory>

#include "Codes/activities/Controller.h"

namespace tally::Codes {

// Six number tiles, three of them onto three slots.
std::unique_ptr<Variant> makeGame2V1();

}  // namespace tally::Codes
