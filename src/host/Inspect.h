// `tally --inspect MODULE`: a module file's root class, variant, frame rate,
// stage size and the named tree of its root symbol, as JSON.
#pragma once

#include <iosfwd>

#include "automation/AutomationDump.h"
#include "host/Options.h"
#include "module/ModuleData.h"

namespace tally::host {

using automation::compactNumber;
using automation::Json;

// The inspector's JSON of module data. Each symbol node holds its name (for
// placed children), symbol, class, frame count, labels ({label: frame}) and
// named children, in the order they first appear on the timeline; unnamed
// symbol placements are see-through, as automation paths treat them.
Json inspectModule(const module::ModuleData& data);

// Reads `options.inspect` (a file, or a name relative to the content root)
// and prints its JSON to `out`: 0. A file that cannot be read prints why to
// `err`: 1.
int runInspect(const Options& options, std::ostream& out, std::ostream& err);
int runInspect(const Options& options);

}  // namespace tally::host
