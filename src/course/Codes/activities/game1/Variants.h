// The variants of the `game1` activity, one maker each (one file each).
#pragma once

#include <memory>

#include "Codes/activities/Controller.h"

namespace tally::Codes {

// Eighteen items linked in pairs.
std::unique_ptr<Variant> makeGame1V20();

}  // namespace tally::Codes
