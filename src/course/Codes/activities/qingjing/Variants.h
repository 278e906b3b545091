// The variants of the `qingjing` (scenario) activity, one file each.
#pragma once

#include <memory>

#include "Codes/activities/Controller.h"

namespace tally::Codes {

// Six buttons, each showing its frame of `mc` with its sound.
std::unique_ptr<Variant> makeQingjing9();

}  // namespace tally::Codes
