// Consistency checks of an in-memory module: the reader runs them on every
// file it reads, the content builder before it writes one.
#pragma once

#include <string>

#include "module/ModuleData.h"

namespace tally::module {

// "" when the module is sound, else the first fault found: the root symbol
// missing, a symbol without frames, a reference out of range, a symbol that
// places itself (directly or through others), a label outside its symbol's
// frames, a key placed twice on one frame, a number that is not finite,
// a module beyond ModuleLimits.
std::string validateModule(const ModuleData& data);

}  // namespace tally::module
