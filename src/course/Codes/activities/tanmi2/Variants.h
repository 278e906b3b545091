// The variants of the `tanmi2` (second exploration) activity, one file each.
#pragma once

#include <memory>

#include "Codes/activities/Controller.h"

namespace tally::Codes {

// Workbench: cards 5 to 100 and two pictures.
std::unique_ptr<Variant> makeTanmi2_17();

}  // namespace tally::Codes
