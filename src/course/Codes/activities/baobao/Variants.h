// The variants of the `baobao` activity, one file each.
#pragma once

#include <memory>

#include "Codes/activities/Controller.h"

namespace tally::Codes {

// Number tiles onto four slots.
std::unique_ptr<Variant> makeBaobao13();

}  // namespace tally::Codes
