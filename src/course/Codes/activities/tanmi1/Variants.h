// The variants of the `tanmi1` (first exploration) activity, one file each.
#pragma once

#include <memory>

#include "Codes/activities/Controller.h"

namespace tally::Codes {

// Five buttons, each revealing its picture with its narration.
std::unique_ptr<Variant> makeTanmi1_17();

}  // namespace tally::Codes
