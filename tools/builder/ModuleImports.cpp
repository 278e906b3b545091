#include "builder/ModuleImports.h"

#include <algorithm>
#include <set>

#include "builder/SourceFiles.h"

namespace tally::build {

namespace fs = std::filesystem;

namespace {

// One key for every spelling of a file's path (`a/../lib.tsrc`, links).
fs::path fileKey(const fs::path& file) {
    std::error_code ec;
    fs::path key = fs::weakly_canonical(file, ec);
    return ec ? file.lexically_normal() : key;
}

// Where a declaration of one kind lives: in the importer itself (lib -1) or
// in the library of that link order, at that index of its list.
struct Where {
    int lib = -1;
    size_t index = 0;
};

class Linker {
public:
    Linker(ModuleSource& source, LibraryCache& cache, Diagnostics& diag)
        : src_(source), cache_(cache), diag_(diag) {}

    LinkResult run();

private:
    // Depth first, so a library comes after every library it imports.
    void reach(const ModuleSource& from, std::vector<fs::path>& path);
    template <class Decl>
    void table(std::vector<Decl> ModuleSource::*list, const char* what, std::map<std::string, Where>& names);
    void use(const std::map<std::string, Where>& names, const std::string& name, int kind);
    template <class Decl>
    void copy(std::vector<Decl> ModuleSource::*list, int kind);

    enum KindIndex { kArt, kImage, kText, kSound, kSymbol, kKinds };

    ModuleSource& src_;
    LibraryCache& cache_;
    Diagnostics& diag_;
    LinkResult result_;
    std::set<fs::path> reached_;
    std::map<std::string, Where> names_[kKinds];
    // Per library and kind, the indices of the declarations used.
    std::vector<std::set<size_t>> used_[kKinds];
    std::vector<const SymbolSource*> work_;
};

void Linker::reach(const ModuleSource& from, std::vector<fs::path>& path) {
    for (const auto& im : from.imports) {
        const fs::path key = fileKey(im.file);
        if (auto at = std::find(path.begin(), path.end(), key); at != path.end()) {
            std::string chain;
            for (auto it = at; it != path.end(); ++it) chain += displayPath(*it) + " -> ";
            diag_.error(from.displayName, im.line, "import cycle: " + chain + displayPath(key));
            result_.ok = false;
            continue;
        }
        if (reached_.count(key)) continue;  // reached along another import
        const Library& lib = cache_.load(im.file, diag_);
        const std::string shown = displayPath(lib.file);
        switch (lib.state) {
            case Library::State::Ok:
                break;
            case Library::State::Unreadable:
                diag_.error(from.displayName, im.line,
                            "cannot read the library " + shown + ": it " + lib.problem);
                result_.ok = false;
                continue;
            case Library::State::Broken:
                diag_.error(from.displayName, im.line, "the library " + shown + " has errors");
                result_.ok = false;
                continue;
            case Library::State::NotLibrary:
                diag_.error(from.displayName, im.line,
                            shown + " is not a library (a library source has a 'library' line)");
                result_.ok = false;
                continue;
        }
        reached_.insert(key);
        path.push_back(key);
        reach(lib.source, path);
        path.pop_back();
        result_.libraries.push_back(&lib);
    }
}

template <class Decl>
void Linker::table(std::vector<Decl> ModuleSource::*list, const char* what,
                   std::map<std::string, Where>& names) {
    // The importer's own names first; twice in one file is the compiler's to report.
    const auto& own = src_.*list;
    for (size_t i = 0; i < own.size(); ++i) names.emplace(own[i].name, Where{-1, i});
    for (size_t l = 0; l < result_.libraries.size(); ++l) {
        const ModuleSource& lib = result_.libraries[l]->source;
        const auto& decls = lib.*list;
        for (size_t i = 0; i < decls.size(); ++i) {
            auto [it, fresh] = names.emplace(decls[i].name, Where{static_cast<int>(l), i});
            if (fresh || it->second.lib == static_cast<int>(l)) continue;
            const Where first = it->second;
            const ModuleSource& firstFile =
                first.lib < 0 ? src_ : result_.libraries[size_t(first.lib)]->source;
            const int firstLine = (firstFile.*list)[first.index].line;
            const std::string message = std::string(what) + " '" + decls[i].name + "' is declared both in ";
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

void Linker::use(const std::map<std::string, Where>& names, const std::string& name, int kind) {
    auto it = names.find(name);
    if (it == names.end() || it->second.lib < 0) return;
    const Where w = it->second;
    if (!used_[kind][size_t(w.lib)].insert(w.index).second) return;
    if (kind == kSymbol) work_.push_back(&result_.libraries[size_t(w.lib)]->source.symbols[w.index]);
}

template <class Decl>
void Linker::copy(std::vector<Decl> ModuleSource::*list, int kind) {
    for (size_t l = 0; l < result_.libraries.size(); ++l)
        for (size_t i : used_[kind][l]) {
            Decl d = (result_.libraries[l]->source.*list)[i];
            d.fileIndex = static_cast<FileIndex>(l + 1);
            (src_.*list).push_back(std::move(d));
        }
}

LinkResult Linker::run() {
    std::vector<fs::path> path{fileKey(src_.file)};
    reach(src_, path);
    if (!result_.ok || result_.libraries.empty()) return std::move(result_);

    table(&ModuleSource::arts, "art", names_[kArt]);
    table(&ModuleSource::images, "image", names_[kImage]);
    table(&ModuleSource::texts, "text", names_[kText]);
    table(&ModuleSource::sounds, "sound", names_[kSound]);
    table(&ModuleSource::symbols, "symbol", names_[kSymbol]);
    if (!result_.ok) return std::move(result_);

    // What the importer uses, and what that uses in turn.
    for (auto& u : used_) u.resize(result_.libraries.size());
    for (const auto& s : src_.symbols) work_.push_back(&s);
    use(names_[kSymbol], src_.root, kSymbol);
    while (!work_.empty()) {
        const SymbolSource* s = work_.back();
        work_.pop_back();
        for (const auto& p : s->places) {
            switch (p.kind) {
                case module::PlacementDef::Kind::Symbol:
                    use(names_[kSymbol], p.ref, kSymbol);
                    break;
                case module::PlacementDef::Kind::Shape:
                    use(names_[kArt], p.ref, kArt);
                    break;
                case module::PlacementDef::Kind::Text:
                    use(names_[kText], p.ref, kText);
                    break;
                case module::PlacementDef::Kind::Image:
                    use(names_[kImage], p.ref, kImage);
                    break;
            }
        }
        for (const auto& play : s->plays) use(names_[kSound], play.sound, kSound);
    }

    for (const Library* lib : result_.libraries) src_.files.push_back(lib->source.displayName);
    copy(&ModuleSource::arts, kArt);
    copy(&ModuleSource::images, kImage);
    copy(&ModuleSource::texts, kText);
    copy(&ModuleSource::sounds, kSound);
    copy(&ModuleSource::symbols, kSymbol);
    return std::move(result_);
}

}  // namespace

const Library& LibraryCache::load(const fs::path& file, Diagnostics& diag) {
    auto& slot = libraries_[fileKey(file)];
    if (slot) return *slot;
    slot = std::make_unique<Library>();
    Library& lib = *slot;
    lib.file = file.lexically_normal();
    lib.problem = readCapped(lib.file, kSourceCap, lib.text);
    if (!lib.problem.empty()) {
        lib.state = Library::State::Unreadable;
        return lib;
    }
    const int before = diag.errorCount();
    lib.source = parseModuleSource(lib.text, lib.file, displayPath(lib.file), diag, roots_);
    if (diag.errorCount() > before)
        lib.state = Library::State::Broken;
    else if (!lib.source.isLibrary)
        lib.state = Library::State::NotLibrary;
    return lib;
}

LinkResult linkImports(ModuleSource& source, LibraryCache& libraries, Diagnostics& diag) {
    return Linker(source, libraries, diag).run();
}

}  // namespace tally::build
