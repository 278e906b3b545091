/*
 * Joins a module source with the libraries it imports, so that declarations from other files sit
 * in its own lists. LibraryCache reads and parses a file at most once per key, and settle walks
 * the import graph, filling in import lists and deep hashes and reporting faults. linkImports then
 * gives the ordered libraries to a Linker, which checks for clashing names, follows what the
 * source uses and appends copies. linkLibraryForCheck does a lighter job for a library on its own:
 * it takes in just what the library's own symbols name. Both call settle first, because linkOrder
 * and reaches need finished import lists.
 */
#include "builder/ModuleImports.h"

#include <algorithm>
#include <deque>
#include <set>
#include <unordered_set>

#include "builder/SoundMaker.h"
#include "builder/SourceFiles.h"

namespace tally::build {

namespace fs = std::filesystem;

namespace {

// One key for every spelling of a file's path (`a/../lib.tsrc`, links).
fs::path fileKey(const fs::path& file) {
    // The error_code overload keeps a failed lookup from throwing. The key then falls back to a
    // purely textual clean-up, which resolves `..` but not links.
    std::error_code ec;
    fs::path key = fs::weakly_canonical(file, ec);
    return ec ? file.lexically_normal() : key;
}

constexpr int kKinds = static_cast<int>(DeclKind::Count);

// The declarations of one kind in a source, by a member pointer per kind.
template <class F>
void forEachKind(F&& f) {
    // The lists have different element types, so f must be generic over the member pointer. A new
    // kind needs a row here, or its names are neither checked nor copied. The word goes into the
    // error messages.
    f(DeclKind::Art, &ModuleSource::arts, "art");
    f(DeclKind::Image, &ModuleSource::images, "image");
    f(DeclKind::Text, &ModuleSource::texts, "text");
    f(DeclKind::Sound, &ModuleSource::sounds, "sound");
    f(DeclKind::Symbol, &ModuleSource::symbols, "symbol");
}

DeclKind kindOfPlace(module::PlacementDef::Kind k) {
    switch (k) {
        case module::PlacementDef::Kind::Symbol:
            return DeclKind::Symbol;
        case module::PlacementDef::Kind::Shape:
            return DeclKind::Art;
        case module::PlacementDef::Kind::Text:
            return DeclKind::Text;
        case module::PlacementDef::Kind::Image:
            return DeclKind::Image;
    }
    // Reached only by a value outside the cases above; the switch has no default.
    return DeclKind::Symbol;
}

// Where a declaration of one kind lives: in the importer itself (lib -1) or
// in the library of that link order, at that index of its list.
struct Where {
    int lib = -1;
    size_t index = 0;
};

// Every library below `self`, a library after every library it imports.
std::vector<const Library*> linkOrder(const Library& self) {
    // Walks depth first with its own stack and writes a library out once its imports are done. If
    // self imports A and B, and both import C, the order is C, A, B. The import graph must be free
    // of cycles, which linkImports ensures by checking importsOk first.
    std::vector<const Library*> order;
    std::unordered_set<const Library*> seen;
    struct Frame {
        const Library* lib;
        size_t next;
    };
    std::vector<Frame> stack{{&self, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next < f.lib->imports.size()) {
            const Library* dep = f.lib->imports[f.next++];
            // Marking a library when it is pushed keeps a shared one from being listed twice. The
            // push may move the frames and leave f dangling, so nothing may touch f after it.
            if (seen.insert(dep).second) stack.push_back({dep, 0});
            continue;
        }
        if (f.lib != &self) order.push_back(f.lib);
        stack.pop_back();
    }
    return order;
}

// Links libraries (in link order) into a source: the name tables of every
// kind, then what the source uses, then the copies.
class Linker {
public:
    Linker(ModuleSource& source, std::vector<const Library*> libraries, Diagnostics& diag)
        : src_(source), diag_(diag) {
        result_.libraries = std::move(libraries);
    }

    LinkResult run();

private:
    template <class Decl>
    void table(std::vector<Decl> ModuleSource::*list, const char* what, std::map<std::string, Where>& names);
    void use(DeclKind kind, const std::string& name);
    template <class Decl>
    void copy(std::vector<Decl> ModuleSource::*list, DeclKind kind);

    ModuleSource& src_;
    Diagnostics& diag_;
    LinkResult result_;
    // One table per kind, so an image and a symbol may share a name without clashing.
    std::map<std::string, Where> names_[kKinds];
    // Per library and kind, the indices of the declarations used.
    std::vector<std::set<size_t>> used_[kKinds];
    // Symbols whose places and plays are still to be followed. The pointers for the importer's own
    // symbols point into src_.symbols, so that list must not grow until this is empty.
    std::vector<const SymbolSource*> work_;
};

template <class Decl>
void Linker::table(std::vector<Decl> ModuleSource::*list, const char* what,
                   std::map<std::string, Where>& names) {
    // The importer's own names first; twice in one file is the compiler's to report.
    const auto& own = src_.*list;
    // emplace keeps the first entry, so a name repeated in the importer stays bound to its first
    // declaration.
    for (size_t i = 0; i < own.size(); ++i) names.emplace(own[i].name, Where{-1, i});
    for (size_t l = 0; l < result_.libraries.size(); ++l) {
        const ModuleSource& lib = result_.libraries[l]->source;
        const auto& decls = lib.*list;
        for (size_t i = 0; i < decls.size(); ++i) {
            auto [it, fresh] = names.emplace(decls[i].name, Where{static_cast<int>(l), i});
            // A clash needs two different files. With 'x' in library 0 and again in library 2, the
            // second emplace finds lib 0 and reports; 'x' twice within library 2 is passed over.
            if (fresh || it->second.lib == static_cast<int>(l)) continue;
            const Where first = it->second;
            const ModuleSource& firstFile =
                first.lib < 0 ? src_ : result_.libraries[size_t(first.lib)]->source;
            const int firstLine = (firstFile.*list)[first.index].line;
            const std::string message = std::string(what) + " '" + decls[i].name + "' is declared both in ";
            // The error is placed in the importer when it holds one of the two declarations,
            // otherwise in the later library in link order.
            if (first.lib < 0) {
                diag_.error(src_.displayName, firstLine,
                            message + src_.displayName + ":" + std::to_string(firstLine) + " and in " +
                                lib.displayName + ":" + std::to_string(decls[i].line) + " (imported)");
            } else {
                diag_.error(lib.displayName, decls[i].line,
                            message + firstFile.displayName + ":" + std::to_string(firstLine) + " and in " +
                                lib.displayName + ":" + std::to_string(decls[i].line) +
                                " (both imported by " + src_.displayName + ")");
            }
            result_.ok = false;
        }
    }
}

void Linker::use(DeclKind kind, const std::string& name) {
    const int k = static_cast<int>(kind);
    auto it = names_[k].find(name);
    // An unknown name is passed over without an error, and a name of the importer's own needs no
    // copy.
    if (it == names_[k].end() || it->second.lib < 0) return;
    const Where w = it->second;
    // The set marks a declaration as used on first sight. This also ends the walk when symbols
    // refer to each other in a circle.
    if (!used_[k][size_t(w.lib)].insert(w.index).second) return;
    // Only symbols name further declarations, so the other kinds need no follow-up.
    if (kind == DeclKind::Symbol) work_.push_back(&result_.libraries[size_t(w.lib)]->source.symbols[w.index]);
}

template <class Decl>
void Linker::copy(std::vector<Decl> ModuleSource::*list, DeclKind kind) {
    for (size_t l = 0; l < result_.libraries.size(); ++l)
        for (size_t i : used_[static_cast<int>(kind)][l]) {
            Decl d = (result_.libraries[l]->source.*list)[i];
            // Library l gets file index l + 1, which matches src_.files only if that list held
            // exactly one entry before run added the library names.
            d.fileIndex = static_cast<FileIndex>(l + 1);
            (src_.*list).push_back(std::move(d));
        }
}

LinkResult Linker::run() {
    // May be called once per Linker, since the result is moved out on return.
    if (result_.libraries.empty()) return std::move(result_);
    forEachKind([&](DeclKind k, auto list, const char* what) { table(list, what, names_[int(k)]); });
    // A clash stops here, before the source has been changed.
    if (!result_.ok) return std::move(result_);

    // What the importer uses, and what that uses in turn.
    for (auto& u : used_) u.resize(result_.libraries.size());
    // The importer's own symbols are all followed, placed or not. The root is looked up as well,
    // because it may be declared in a library.
    for (const auto& s : src_.symbols) work_.push_back(&s);
    use(DeclKind::Symbol, src_.root);
    while (!work_.empty()) {
        const SymbolSource* s = work_.back();
        work_.pop_back();
        for (const auto& p : s->places) use(kindOfPlace(p.kind), p.ref);
        for (const auto& play : s->plays) use(DeclKind::Sound, play.sound);
    }

    // Libraries that nothing was used from are listed too, so that the indices set in copy line
    // up.
    for (const Library* lib : result_.libraries) src_.files.push_back(lib->source.displayName);
    forEachKind([&](DeclKind k, auto list, const char*) { copy(list, k); });
    return std::move(result_);
}

}  // namespace

const fs::path& LibraryCache::keyOf(const fs::path& file) {
    auto it = keys_.find(file);
    // Remembers the key for each spelling, so the file system is asked once per spelling. A link
    // that changes during the cache's life goes unnoticed.
    if (it == keys_.end()) it = keys_.emplace(file, fileKey(file)).first;
    return it->second;
}

Library& LibraryCache::node(const fs::path& file, Diagnostics& diag) {
    const fs::path& key = keyOf(file);
    auto& slot = libraries_[key];
    if (slot) return *slot;
    // The slot is filled before reading, so an unreadable or broken file is remembered too, and
    // its parse errors are reported just once.
    slot = std::make_unique<Library>();
    Library& lib = *slot;
    lib.file = file.lexically_normal();
    lib.key = key;
    lib.problem = readCapped(lib.file, kSourceCap, lib.text);
    if (!lib.problem.empty()) {
        lib.state = Library::State::Unreadable;
        return lib;
    }
    // diag may already hold errors from other files, so only a rise in the count marks this one as
    // broken.
    const int before = diag.errorCount();
    lib.source = parseModuleSource(lib.text, lib.file, displayPath(lib.file), diag, roots_);
    if (diag.errorCount() > before)
        lib.state = Library::State::Broken;
    else if (!lib.source.isLibrary)
        lib.state = Library::State::NotLibrary;
    else
        index(lib);
    return lib;
}

const Library& LibraryCache::load(const fs::path& file, Diagnostics& diag) {
    return node(file, diag);
}

void LibraryCache::index(const Library& lib) {
    forEachKind([&](DeclKind k, auto list, const char*) {
        for (const auto& d : lib.source.*list) {
            auto& who = names_[int(k)][d.name];
            // A name repeated within one library counts once.
            if (std::find(who.begin(), who.end(), &lib) != who.end()) continue;
            who.push_back(&lib);
            // Recorded exactly when the second library arrives; a third adds nothing, so each kind
            // and name is listed once.
            if (who.size() == 2) shared_.emplace_back(k, d.name);
        }
    });
}

const std::vector<const Library*>& LibraryCache::declaring(DeclKind kind, const std::string& name) const {
    static const std::vector<const Library*> none;
    const auto& names = names_[static_cast<int>(kind)];
    auto it = names.find(name);
    return it == names.end() ? none : it->second;
}

bool LibraryCache::reaches(const Library& from, const Library& to) {
    // The answer is stored for good, starting as false. Ask only once `from` is settled, or a
    // false from half-filled import lists would stick.
    auto [memo, fresh] = reach_.emplace(std::make_pair(&from, &to), false);
    if (!fresh) return memo->second;
    // Breadth first: what a library uses is most often one of its own imports.
    std::unordered_set<const Library*> seen{&from};
    std::deque<const Library*> queue{&from};
    while (!queue.empty() && !memo->second) {
        const Library* at = queue.front();
        queue.pop_front();
        for (const Library* dep : at->imports) {
            if (dep == &to) memo->second = true;
            if (seen.insert(dep).second) queue.push_back(dep);
        }
    }
    return memo->second;
}

const Library& LibraryCache::settle(const ModuleSource& source, Diagnostics& diag) {
    const fs::path& rootKey = keyOf(source.file);
    auto found = libraries_.find(rootKey);
    if (found == libraries_.end()) {
        // A module parsed elsewhere: it joins the cache as it stands.
        auto lib = std::make_unique<Library>();
        lib->file = source.file.lexically_normal();
        lib->key = rootKey;
        // Stores a copy, so what linking later appends to the caller's source does not reach the
        // cached one.
        lib->source = source;
        lib->state = source.isLibrary ? Library::State::Ok : Library::State::NotLibrary;
        found = libraries_.emplace(rootKey, std::move(lib)).first;
    }
    Library& root = *found->second;
    // A second call reports no faults again; importsOk still carries the earlier outcome.
    if (root.settled) return root;

    // Depth first without recursion (a chain may be any length); a source
    // on the stack that is imported again closes a cycle.
    struct Frame {
        Library* lib;
        size_t next;
    };
    std::vector<Frame> stack{{&root, 0}};
    std::unordered_set<const Library*> onStack{&root};
    while (!stack.empty()) {
        Frame& f = stack.back();
        Library& at = *f.lib;
        if (f.next == at.source.imports.size()) {
            std::string deep = at.text;
            // Taking in the imports' hashes makes a change in the lowest library alter the hash of
            // each one above it. The imports are already settled here, so their hashes are ready.
            for (const Library* dep : at.imports) deep += "\nimport " + dep->deepHash;
            at.deepHash = contentHash(deep) + std::to_string(deep.size());
            at.settled = true;
            onStack.erase(&at);
            stack.pop_back();
            // Hands a failure up to the importer, and so step by step to the root.
            if (!stack.empty() && !at.importsOk) stack.back().lib->importsOk = false;
            continue;
        }
        const ImportSource& im = at.source.imports[f.next++];
        auto fault = [&](const std::string& message) {
            diag.error(at.source.displayName, im.line, message);
            at.importsOk = false;
        };
        Library& dep = node(im.file, diag);
        // Tested before the state, so a plain module imported back by its own library is reported
        // as a cycle, not as a non-library.
        if (onStack.count(&dep)) {
            std::string chain;
            auto from =
                std::find_if(stack.begin(), stack.end(), [&](const Frame& s) { return s.lib == &dep; });
            // The chain starts at the repeated file, not at the root. With the stack r, a, b and b
            // importing a, it reads "a -> b -> a".
            for (auto it = from; it != stack.end(); ++it) chain += displayPath(it->lib->key) + " -> ";
            fault("import cycle: " + chain + displayPath(dep.key));
            continue;
        }
        const std::string shown = displayPath(dep.file);
        switch (dep.state) {
            case Library::State::Ok:
                break;
            case Library::State::Unreadable:
                fault("cannot read the library " + shown + ": it " + dep.problem);
                // Leaves the switch and moves on to the next import, so one bad import does not
                // hide the faults of the others.
                continue;
            case Library::State::Broken:
                fault("the library " + shown + " has errors");
                continue;
            case Library::State::NotLibrary:
                fault(shown + " is not a library (a library source has a 'library' line)");
                continue;
        }
        at.imports.push_back(&dep);
        // Reached earlier by another path, so its faults are already reported and only the flag is
        // passed on.
        if (dep.settled) {
            if (!dep.importsOk) at.importsOk = false;
            continue;
        }
        onStack.insert(&dep);
        // Must stay last in the loop body, as the push may invalidate f.
        stack.push_back({&dep, 0});
    }
    return root;
}

// On failure the source is left unchanged. The result points to libraries owned by the cache, so
// the cache must outlive it.
LinkResult linkImports(ModuleSource& source, LibraryCache& libraries, Diagnostics& diag) {
    const Library& self = libraries.settle(source, diag);
    if (!self.importsOk) {
        LinkResult failed;
        failed.ok = false;
        failed.self = &self;
        return failed;
    }
    LinkResult result = Linker(source, linkOrder(self), diag).run();
    result.self = &self;
    return result;
}

// Uses the cache's name index instead of building full tables. Unlike linkImports, the result
// lists only the libraries something was taken from, in order of first use.
LinkResult linkLibraryForCheck(ModuleSource& source, LibraryCache& libraries, Diagnostics& diag) {
    LinkResult result;
    const Library& self = libraries.settle(source, diag);
    result.self = &self;
    if (!self.importsOk) {
        result.ok = false;
        return result;
    }
    // Declarations of `kind` named `name` in the libraries below `self`.
    auto below = [&](DeclKind kind, const std::string& name) {
        std::vector<const Library*> found;
        // The index covers the whole cache, including libraries that self does not import, hence
        // the reaches test.
        for (const Library* lib : libraries.declaring(kind, name))
            if (lib != &self && libraries.reaches(self, *lib)) found.push_back(lib);
        return found;
    };
    auto lineOf = [](const Library& lib, DeclKind kind, const std::string& name) {
        int line = 0;
        forEachKind([&](DeclKind k, auto list, const char*) {
            if (k != kind) return;
            // Keeps the first declaration's line; 0 means none was found.
            for (const auto& d : lib.source.*list)
                if (d.name == name && line == 0) line = d.line;
        });
        return line;
    };
    auto kindWord = [](DeclKind kind) {
        const char* word = "";
        forEachKind([&](DeclKind k, auto, const char* what) {
            if (k == kind) word = what;
        });
        return std::string(word);
    };

    // A name declared here and below, or in two libraries below.
    forEachKind([&](DeclKind k, auto list, const char* what) {
        for (const auto& d : source.*list)
            for (const Library* lib : below(k, d.name)) {
                diag.error(source.displayName, d.line,
                           std::string(what) + " '" + d.name + "' is declared both in " + source.displayName +
                               ":" + std::to_string(d.line) + " and in " + lib->source.displayName + ":" +
                               std::to_string(lineOf(*lib, k, d.name)) + " (imported)");
                result.ok = false;
            }
    });
    for (const auto& [kind, name] : libraries.sharedNames()) {
        const auto found = below(kind, name);
        // A name may be shared by libraries of which only one lies below this one. With three
        // below, just the first two are named.
        if (found.size() < 2) continue;
        const int first = lineOf(*found[0], kind, name), second = lineOf(*found[1], kind, name);
        diag.error(found[1]->source.displayName, second,
                   kindWord(kind) + " '" + name + "' is declared both in " + found[0]->source.displayName +
                       ":" + std::to_string(first) + " and in " + found[1]->source.displayName + ":" +
                       std::to_string(second) + " (both imported by " + source.displayName + ")");
        result.ok = false;
    }
    if (!result.ok) return result;

    // What the library's own symbols name of its imports, taken in once.
    std::set<std::pair<int, std::string>> own, taken;
    forEachKind([&](DeclKind k, auto list, const char*) {
        for (const auto& d : source.*list) own.emplace(int(k), d.name);
    });
    // Gathered before anything is copied, since the loop below appends to source.symbols. It also
    // means that what the copied symbols use is not followed.
    std::vector<std::pair<DeclKind, std::string>> wanted;
    for (const auto& s : source.symbols) {
        for (const auto& p : s.places) wanted.emplace_back(kindOfPlace(p.kind), p.ref);
        for (const auto& play : s.plays) wanted.emplace_back(DeclKind::Sound, play.sound);
    }
    std::map<const Library*, FileIndex> fileOf;
    for (const auto& [kind, name] : wanted) {
        if (own.count({int(kind), name}) || !taken.emplace(int(kind), name).second) continue;
        const auto found = below(kind, name);
        if (found.empty()) continue;  // the compiler reports it unknown
        // Two libraries below with this name would have been reported above, so there is just one
        // to choose.
        const Library* lib = found.front();
        // The size before the push is the index the new name will get: with one file listed, the
        // first library gets 1 and the next 2. For a library already present, emplace keeps its
        // old index.
        auto [at, fresh] = fileOf.emplace(lib, static_cast<FileIndex>(source.files.size()));
        if (fresh) {
            source.files.push_back(lib->source.displayName);
            result.libraries.push_back(lib);
        }
        forEachKind([&](DeclKind k, auto list, const char*) {
            if (k != kind) return;
            for (const auto& d : lib->source.*list)
                if (d.name == name) {
                    auto copy = d;
                    copy.fileIndex = at->second;
                    // The parts of a copied symbol are not taken in, so its places may name things
                    // this source lacks; boundary marks such a symbol. The other kinds skip the
                    // assignment at compile time.
                    if constexpr (std::is_same_v<decltype(copy), SymbolSource>) copy.boundary = true;
                    (source.*list).push_back(std::move(copy));
                    break;
                }
        });
    }
    return result;
}

}  // namespace tally::build
