// Compiles a content source tree into the content root:
//   *.tsrc                      -> the same path with the module suffix (.tmod)
//   Sounds/*.say, Sounds/*.sfx  -> Sounds/*.mp3 (narration, effects)
//   Sounds/*.mp3                -> copied
//   library sources (.tsrc with a `library` line) are checked, not written
// keeping the folder layout (Volume6/lession1/...). A module whose source,
// inputs, class table and builder are unchanged since its last build is not
// compiled again; sounds come from the sound cache unless their recipe
// changed. The cache lives in OUTPUT/.tally-cache/; the sound part of it may
// live elsewhere (BuildOptions::soundCache), so that several output folders
// share the sounds made once.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "builder/Diagnostics.h"
#include "builder/ModuleCompiler.h"
#include "module/ClassRegistry.h"

namespace tally::build {

inline constexpr const char* kSourceSuffix = ".tsrc";
inline constexpr const char* kCacheFolder = ".tally-cache";
// In the cache folder: every file of the content root that the last build
// wrote or found up to date, one relative path a line. Installs take these
// files and nothing else of the content root.
inline constexpr const char* kManifestFile = "built-files";

struct BuildOptions {
    std::filesystem::path sourceDir;
    std::filesystem::path outputDir;
    // Where made sounds are kept; empty: OUTPUT/.tally-cache/sounds.
    std::filesystem::path soundCache;
    const module::ClassRegistry* classes = nullptr;
    // Folders besides sourceDir whose files sources may name (by any path).
    std::vector<std::filesystem::path> extraRoots;
};

struct BuildSummary {
    int modules = 0;
    int modulesBuilt = 0;
    int modulesUpToDate = 0;
    int libraries = 0;          // library sources checked (they write no module)
    int librariesUpToDate = 0;  // of those, unchanged since their last check
    int soundFiles = 0;         // sounds written as files of the content root
    int soundsMade = 0;         // sounds made by the tools in this run
    int soundsCached = 0;       // sounds taken from the cache
    int errors = 0;
    int warnings = 0;
    std::string line(const std::filesystem::path& outputDir) const;
};

BuildSummary buildContent(const BuildOptions& options, Diagnostics& diag);

// Parses one module source file, links its imports and compiles it.
std::optional<module::ModuleData> compileModuleFile(const std::filesystem::path& source,
                                                    CompileContext& context, Diagnostics& diag);

}  // namespace tally::build
