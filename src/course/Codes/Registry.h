// The one place that makes the program's classes known to content: every
// class that a module symbol may name is registered here.
#pragma once

#include "module/ClassRegistry.h"

namespace tally::Codes {

// The engine's classes (pexa.ButtonBase, Codes.Clock_Main, the clip
// behaviours), the example controller "Codes.Example", and the course's
// controllers as they are written.
void registerClasses(module::ClassRegistry& registry);

}  // namespace tally::Codes
