// Shared libraries of module sources (docs/content.md, "Shared libraries").
// A library source starts with `library`; a module (or another library)
// names it with `import FILE`. Linking copies into the importer the library
// declarations that it uses, directly or through other library declarations,
// as if they were written there: each keeps its own file and line for
// messages, and its file names stay resolved against the library's folder.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "builder/Diagnostics.h"
#include "builder/ModuleSource.h"

namespace tally::build {

struct Library {
    enum class State { Ok, Unreadable, Broken, NotLibrary };
    State state = State::Ok;
    std::filesystem::path file;  // as the import resolved it, normalised
    std::string text;            // the source text (the builder's stamps hash it)
    std::string problem;         // why an unreadable library could not be read
    ModuleSource source;
};

// The library sources of one build run, each read and parsed once, so a
// fault in a library is reported once however many modules import it.
class LibraryCache {
public:
    // Without `roots` a library may name any file (see SourceRoots).
    explicit LibraryCache(const SourceRoots* roots = nullptr) : roots_(roots) {}
    const Library& load(const std::filesystem::path& file, Diagnostics& diag);

private:
    const SourceRoots* roots_;
    std::map<std::filesystem::path, std::unique_ptr<Library>> libraries_;
};

struct LinkResult {
    bool ok = true;
    // Every library reached through the imports, each once, in link order.
    std::vector<const Library*> libraries;
};

// Links the imports of `source` into it. Faults, each at the line it is
// about: a library that cannot be read, has errors or is no library; an
// import cycle; a name of one kind declared in two files (the message names
// both). Names that resolve nowhere are left for the compiler to report.
LinkResult linkImports(ModuleSource& source, LibraryCache& libraries, Diagnostics& diag);

}  // namespace tally::build
