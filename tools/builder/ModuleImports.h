// Shared libraries of module sources (docs/content.md, "Shared libraries").
// A library source starts with `library`; a module (or another library)
// names it with `import FILE`. Linking copies into the importer the library
// declarations that it uses, directly or through other library declarations,
// as if they were written there: each keeps its own file and line for
// messages, and its file names stay resolved against the library's folder.
//
// A build reads, parses and checks each source once, however many modules
// import it and however long its chain of imports: the import graph is
// walked once (LibraryCache::settle), and a library is checked with just
// what its own declarations use of its imports, which were or will be
// checked on their own.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "builder/Diagnostics.h"
#include "builder/ModuleSource.h"

namespace tally::build {

// The kinds of declaration that imports make visible.
enum class DeclKind { Art, Image, Text, Sound, Symbol, Count };

struct Library {
    enum class State { Ok, Unreadable, Broken, NotLibrary };
    State state = State::Ok;
    std::filesystem::path file;  // as the import resolved it, normalised
    std::filesystem::path key;   // one key for every spelling of the path
    std::string text;            // the source text
    std::string problem;         // why an unreadable source could not be read
    ModuleSource source;

    // Filled when the imports below are walked (once a build):
    bool settled = false;
    bool importsOk = true;                // every source below reads, parses, is a library; no cycle
    std::vector<const Library*> imports;  // the direct imports, in order
    std::string deepHash;                 // of the text and of the imports' deep hashes
};

// The sources of one build run, each read and parsed once, so a fault in a
// library is reported once however many modules import it.
class LibraryCache {
public:
    // Without `roots` a library may name any file (see SourceRoots).
    explicit LibraryCache(const SourceRoots* roots = nullptr) : roots_(roots) {}

    // Reads and parses a source (library or module) once; its parse
    // faults are reported the first time.
    const Library& load(const std::filesystem::path& file, Diagnostics& diag);
    // Walks the imports below `source` (a loaded source, or a module parsed
    // elsewhere) once, reporting each fault at the import line it is about:
    // a library that cannot be read, has errors or is no library, and
    // import cycles.
    const Library& settle(const ModuleSource& source, Diagnostics& diag);

    // The loaded libraries that declare `name`, and whether `to` lies among
    // the imports below `from`.
    const std::vector<const Library*>& declaring(DeclKind kind, const std::string& name) const;
    bool reaches(const Library& from, const Library& to);
    // Names of one kind that more than one library declares.
    const std::vector<std::pair<DeclKind, std::string>>& sharedNames() const { return shared_; }

private:
    Library& node(const std::filesystem::path& file, Diagnostics& diag);
    const std::filesystem::path& keyOf(const std::filesystem::path& file);
    void index(const Library& lib);

    const SourceRoots* roots_;
    std::map<std::filesystem::path, std::filesystem::path> keys_;
    std::map<std::filesystem::path, std::unique_ptr<Library>> libraries_;
    std::map<std::string, std::vector<const Library*>> names_[static_cast<int>(DeclKind::Count)];
    std::vector<std::pair<DeclKind, std::string>> shared_;
    std::map<std::pair<const Library*, const Library*>, bool> reach_;
};

struct LinkResult {
    bool ok = true;
    // The libraries whose declarations were linked in, each once, in link order.
    std::vector<const Library*> libraries;
    // The source's own walked node (its direct imports and their deep hashes).
    const Library* self = nullptr;
};

// Links the imports of module `source` into it: everything it uses, and
// what that uses in turn. Faults, each at the line it is about: those of
// LibraryCache::settle, and a name of one kind declared in two files (the
// message names both). Names that resolve nowhere are left for the
// compiler to report.
LinkResult linkImports(ModuleSource& source, LibraryCache& libraries, Diagnostics& diag);

// The check of library `source` on its own: it takes in only what its own
// symbols name of its imports, as boundary copies (SymbolSource::boundary);
// the imported declarations are checked in their own libraries.
LinkResult linkLibraryForCheck(ModuleSource& source, LibraryCache& libraries, Diagnostics& diag);

}  // namespace tally::build
