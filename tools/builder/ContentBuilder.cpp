/*
 * Builds a whole content tree in one pass over a sorted list of sources, and compiles single
 * module files for callers that bring their own context. Each module source is loaded through a
 * library cache shared with imports, linked, and compared by stamp with the last build before
 * anything is compiled. A source that fails is passed over while the rest go on. Finished outputs
 * gather in a manifest written after the loop, and the counters end up in the summary that the
 * closing line is made from.
 */
#include "builder/ContentBuilder.h"

#include <algorithm>
#include <vector>

#include "builder/CourseMap.h"
#include "builder/Leftovers.h"
#include "builder/ModuleImports.h"
#include "builder/ModuleSource.h"
#include "builder/SoundMaker.h"
#include "builder/SourceFiles.h"
#include "module/ModuleLimits.h"
#include "module/ModuleWriter.h"

namespace tally::build {

namespace fs = std::filesystem;

namespace {

// Writes only when the content differs, so unchanged outputs keep their
// times and nothing downstream thinks they changed.
// "" or why the file could not be written.
std::string writeIfChanged(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> old;
    // An old file that is missing or unreadable counts as different, so the write goes ahead.
    if (readFileBytes(file, old) && old == bytes) return {};
    return writeFileAtomically(file, bytes.data(), bytes.size());
}

// The header's length as the preamble of a written module gives it.
std::uint64_t headerLength(const std::vector<std::uint8_t>& module) {
    std::uint64_t v = 0;
    // Bytes 12 to 15 are read lowest byte first: 10 02 00 00 in hex gives 0x210, which is 528. The
    // size test in the loop keeps a shorter buffer from being read past its end.
    for (int i = 0; i < 4 && 12 + i < static_cast<int>(module.size()); ++i)
        v |= static_cast<std::uint64_t>(module[static_cast<size_t>(12 + i)]) << (8 * i);
    return v;
}

// Identity of the running builder (its file's size and time): a rebuilt
// builder rebuilds every module.
const std::string& builderIdentity() {
    // Worked out once per run and then reused for each module's stamp. Where the executable cannot
    // be found through /proc, the text is the constant "unknown", and stamps then rest on their
    // other parts.
    static const std::string id = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (ec) return std::string("unknown");
        const auto size = fs::file_size(exe, ec);
        const auto time = fs::last_write_time(exe, ec).time_since_epoch().count();
        return ec ? std::string("unknown") : std::to_string(size) + "@" + std::to_string(time);
    }();
    return id;
}

// One line per class, its name followed by its variants, as in "Codes.game1 1 2 3". The text goes
// into every stamp, so registering a class or a variant makes all modules compile again.
std::string classesText(const module::ClassRegistry& classes) {
    std::string out;
    for (const auto& name : classes.classNames()) {
        out += name;
        for (const auto& v : classes.variants(name)) out += " " + v;
        out += "\n";
    }
    return out;
}

// Only the direct parent counts: lession1/Sounds/a.say is inside, Sounds/old/a.say is not.
bool inSoundsFolder(const fs::path& rel) {
    return rel.has_parent_path() && rel.parent_path().filename() == "Sounds";
}

// A lesson's activity module is held against the course map, which names
// the variant each one should have. Modules without a numbered variant are
// left alone (they are being written).
void checkAgainstCourseMap(const CourseMap& map, const fs::path& rel, const ModuleSource& parsed,
                           const std::string& shown, Diagnostics& diag) {
    int lesson = 0;
    std::string module;
    if (!lessonModulePath(rel, lesson, module) || !findActivityKind(module)) return;
    const std::string& v = parsed.variant;
    // The limit of four digits also keeps std::stoi within the range of int: "12" is compared,
    // while "a1" and "12345" are left alone. Differences found below are warnings, so they do not
    // fail the build.
    if (v.empty() || v.size() > 4 || v.find_first_not_of("0123456789") != std::string::npos) return;
    const int variant = std::stoi(v);
    const std::string what = "lesson " + std::to_string(lesson) + " " + module;
    const CourseMapRow* row = map.find(lesson, module);
    if (!row)
        diag.warning(shown, parsed.variantLine, "the course map has no " + what);
    else if (row->variant != variant)
        diag.warning(shown, parsed.variantLine,
                     "variant " + v + " differs from the course map, which gives " + what + " variant " +
                         std::to_string(row->variant));
}

}  // namespace

// Modules that failed are part of the module count but of neither number in the brackets, so "3
// modules (1 built, 1 up to date)" means that one failed. Any error replaces the output folder
// with FAILED; warnings leave it in place.
std::string BuildSummary::line(const fs::path& outputDir) const {
    auto plural = [](int n, const char* word) {
        return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
    };
    const std::string libs =
        libraries ? std::to_string(libraries) + (libraries == 1 ? " library" : " libraries") + " checked, "
                  : "";
    std::string s = "tally-build: " + plural(modules, "module") + " (" + std::to_string(modulesBuilt) +
                    " built, " + std::to_string(modulesUpToDate) + " up to date), " + libs +
                    plural(soundFiles, "sound file") + ", " + std::to_string(soundsMade) + " sounds made, " +
                    std::to_string(soundsCached) + " from cache, " + plural(errors, "error") + ", " +
                    plural(warnings, "warning");
    return s + (errors ? ": FAILED" : " -> " + displayPath(outputDir));
}

std::optional<module::ModuleData> compileModuleFile(const fs::path& source, CompileContext& context,
                                                    Diagnostics& diag) {
    std::string text;
    const std::string shown = displayPath(source);
    if (std::string problem = readCapped(source, kSourceCap, text); !problem.empty()) {
        diag.error(shown, 0, "the module source " + problem);
        return std::nullopt;
    }
    // The caller's diagnostics may hold errors from earlier files, so only a rise above this count
    // means that the parse failed.
    const int before = diag.errorCount();
    ModuleSource parsed = parseModuleSource(text, source, shown, diag);
    if (diag.errorCount() > before) return std::nullopt;
    // This cache lives for one call and gets no source roots, unlike the one in buildContent,
    // which serves all files of a build.
    LibraryCache libraries;
    const LinkResult linked = parsed.isLibrary ? linkLibraryForCheck(parsed, libraries, diag)
                                               : linkImports(parsed, libraries, diag);
    if (!linked.ok) return std::nullopt;
    return compileModule(parsed, context, diag);
}

BuildSummary buildContent(const BuildOptions& options, Diagnostics& diag) {
    BuildSummary summary;
    const fs::path cache = options.outputDir / kCacheFolder;
    const fs::path soundCache = options.soundCache.empty() ? cache / "sounds" : options.soundCache;
    // What killed builds left behind is removed before anything is written.
    const auto started = fs::file_time_type::clock::now();
    removeLeftovers(options.outputDir, started);
    // The default sound cache lies below the output folder, so a second sweep is made only for one
    // kept elsewhere.
    if (!options.soundCache.empty()) removeLeftovers(soundCache, started);
    SoundMaker sounds(soundCache);
    // Every file of the content root this build wrote or found up to date,
    // relative to it: what an install takes (kManifestFile).
    std::vector<std::string> manifest;
    // Stands in, empty, when the caller gives no classes. It is declared here and not inside a
    // branch because the reference below is used until the last module is compiled.
    module::ClassRegistry fallback;
    const module::ClassRegistry& classes = options.classes ? *options.classes : fallback;
    Vemora::ChildProbe children(classes);
    CompileContext context{classes, children, sounds};
    const SourceRoots roots{options.sourceDir, options.extraRoots};
    LibraryCache libraries(&roots);

    std::error_code ec;
    // The course's words that narration says by their pinyin.
    const fs::path pronunciationFile = options.sourceDir / "course" / "pronunciation.tsv";
    // Has to come before the loop over the files, so that the table is set by the time the first
    // narration is spoken. A tree without the table is no error.
    if (fs::exists(pronunciationFile, ec))
        sounds.setPronunciation(Pronunciation::load(pronunciationFile, diag));
    if (!fs::is_directory(options.sourceDir, ec)) {
        diag.error(displayPath(options.sourceDir), 0, "not a folder of content sources");
        summary.errors = diag.errorCount();
        return summary;
    }
    // The course map, where the sources have one: its faults are errors of
    // the content, and the lesson modules are held against it.
    CourseMap courseMap;
    const fs::path mapFile = options.sourceDir / "course" / "map.tsv";
    if (fs::exists(mapFile, ec)) {
        courseMap = CourseMap::load(mapFile, diag);
        courseMap.check(diag);
    }

    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(options.sourceDir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        const auto& name = it->path().filename().string();
        // Hidden names are skipped, and a hidden folder is not entered either. That also keeps the
        // walk out of the cache folder, whose name starts with a dot, when the output lies inside
        // the sources.
        if (!name.empty() && name[0] == '.') {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        // A source of a known kind that is no regular file (a folder, a
        // pipe, a link to a device) is reported, never opened.
        const std::string ext = it->path().extension().string();
        const bool soundSource = ext == ".say" || ext == ".sfx" || ext == ".mp3";
        if (it->is_regular_file(ec) || ext == kSourceSuffix ||
            (soundSource && inSoundsFolder(it->path().lexically_relative(options.sourceDir))))
            files.push_back(it->path());
    }
    // Directory order is unspecified; sorting gives the same order of messages and manifest lines
    // on each run.
    std::sort(files.begin(), files.end());

    for (const auto& file : files) {
        const fs::path rel = file.lexically_relative(options.sourceDir);
        const std::string ext = file.extension().string();
        const std::string shown = displayPath(file);
        if (ext == kSourceSuffix) {
            fs::path out = options.outputDir / rel;
            // For Volume6/lession1/game1.tsrc the output is Volume6/lession1/game1.tmod, and the
            // stamp is modules/Volume6/lession1/game1.tsrc.stamp in the cache folder.
            out.replace_extension(module::kModuleSuffix);
            fs::path stampFile = cache / "modules" / rel;
            stampFile += ".stamp";

            // Read and parsed once, through the cache that imports use too.
            const Library& entry = libraries.load(file, diag);
            // Without its text nobody can tell a library from a module, so an unreadable source is
            // counted as a module.
            if (entry.state == Library::State::Unreadable) {
                ++summary.modules;
                diag.error(shown, 0, "the module source " + entry.problem);
                continue;
            }
            // A library is checked but written nowhere: the modules that
            // import it carry what they use of it.
            ++(entry.source.isLibrary ? summary.libraries : summary.modules);
            if (entry.state == Library::State::Broken) continue;
            // The entry belongs to the cache and may serve later importers, so linking has to work
            // on a copy.
            ModuleSource parsed = entry.source;  // linking adds to it
            checkAgainstCourseMap(courseMap, rel, parsed, shown, diag);
            const LinkResult linked = parsed.isLibrary ? linkLibraryForCheck(parsed, libraries, diag)
                                                       : linkImports(parsed, libraries, diag);
            if (!linked.ok) continue;
            // The stamp text joins what the result is made from: builder, class table, source,
            // imports and inputs. Whatever newly affects compiling has to be added here, or
            // modules built before the change will pass as up to date.
            std::string stampText =
                "module 3\n" + builderIdentity() + "\n" + classesText(classes) + "\n" + entry.text;
            // Each import by the hash of its text and everything below it.
            for (const Library* lib : linked.self->imports)
                stampText += "\nimport " + lib->file.string() + " " + lib->deepHash;
            // A missing input leaves "(missing)" in the text, so creating that file later changes
            // the stamp and triggers a build.
            for (const auto& input : parsed.inputs()) {
                std::string bytes;
                stampText +=
                    "\n" + input.string() + "\n" + (readFileText(input, bytes) ? bytes : "(missing)");
            }
            const std::string stamp = contentHash(stampText) + " " + std::to_string(stampText.size()) + "\n";
            std::string oldStamp;
            // A module also needs its output file to be there, so deleting the .tmod is enough to
            // have it built again. A library writes no output and is judged by its stamp alone.
            if ((parsed.isLibrary || fs::exists(out)) && readFileText(stampFile, oldStamp) &&
                oldStamp == stamp) {
                ++(parsed.isLibrary ? summary.librariesUpToDate : summary.modulesUpToDate);
                if (!parsed.isLibrary) manifest.push_back(out.lexically_relative(options.outputDir).string());
                continue;
            }
            auto data = compileModule(parsed, context, diag);
            // No stamp is written on this path, so the next run tries the source again.
            if (!data) continue;
            if (parsed.isLibrary) {
                writeFileAtomically(stampFile, stamp.data(), stamp.size());
                continue;
            }
            const std::vector<std::uint8_t> bytes = module::writeModule(*data);
            // Tested on the finished bytes but before writing, so a module with too large a header
            // does not replace the output of an earlier build.
            if (std::string problem = module::headerSizeProblem(headerLength(bytes)); !problem.empty()) {
                diag.error(shown, 0, "the module's " + problem);
                continue;
            }
            if (std::string problem = writeIfChanged(out, bytes); !problem.empty()) {
                diag.error(displayPath(out), 0, "cannot write the module file: " + problem);
                continue;
            }
            // The stamp comes after the module. If a build stops between the two, the old stamp no
            // longer matches and the module is compiled again; in the other order an old output
            // would pass as current.
            writeFileAtomically(stampFile, stamp.data(), stamp.size());
            manifest.push_back(out.lexically_relative(options.outputDir).string());
            ++summary.modulesBuilt;
        } else if (inSoundsFolder(rel) && (ext == ".say" || ext == ".sfx" || ext == ".mp3")) {
            auto sound = sounds.fromFile(file, shown, 0, diag);
            if (!sound) continue;
            fs::path out = options.outputDir / rel;
            out.replace_extension(".mp3");
            // The counter below grows even when the file was already identical and nothing was
            // written.
            if (std::string problem = writeIfChanged(out, sound->mp3); !problem.empty()) {
                diag.error(displayPath(out), 0, "cannot write the sound file: " + problem);
                continue;
            }
            manifest.push_back(out.lexically_relative(options.outputDir).string());
            ++summary.soundFiles;
        }
    }
    std::string list;
    for (const auto& file : manifest) list += file + "\n";
    // Written even when some sources failed; those are simply absent from the list.
    if (std::string problem = writeFileAtomically(cache / kManifestFile, list.data(), list.size());
        !problem.empty())
        diag.error(displayPath(cache / kManifestFile), 0, "cannot write the list of built files: " + problem);
    // These two come from the sound maker and count its work, not output files, so they need not
    // add up to soundFiles.
    summary.soundsMade = sounds.madeCount();
    summary.soundsCached = sounds.cachedCount();
    summary.errors = diag.errorCount();
    summary.warnings = diag.warningCount();
    return summary;
}

}  // namespace tally::build
