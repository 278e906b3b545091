// The variants of the `game3` activity, one maker each (one file each).
#pragma once

#include <memory>

#include "Codes/activities/Controller.h"

namespace tally::Codes {

// Join eighty dots in order; free play.
std::unique_ptr<Variant> makeGame3V18();

}  // namespace tally::Codes
