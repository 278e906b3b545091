// Turns a parsed module source into module data: imports the art, reads the
// images, makes the sounds, expands keyframes into per-frame placements and
// checks every name, class and required child.
#pragma once

#include <optional>

#include "Vemora/ChildProbe.h"
#include "builder/Diagnostics.h"
#include "builder/ModuleSource.h"
#include "builder/SoundMaker.h"
#include "module/ClassRegistry.h"
#include "module/ModuleData.h"

namespace tally::build {

struct CompileContext {
    const module::ClassRegistry& classes;
    // What each class looks up among its children, watched on the classes
    // themselves: a symbol lacking a child its class needs is refused.
    Vemora::ChildProbe& children;
    SoundMaker& sounds;
};

// Nothing when any error was reported; every fault found is reported.
// The source's imports must be linked in first (linkImports). A library
// compiles to a module without a root: the check of all it declares.
std::optional<module::ModuleData> compileModule(const ModuleSource& source, CompileContext& context,
                                                Diagnostics& diag);

}  // namespace tally::build
