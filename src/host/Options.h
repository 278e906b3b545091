// Command line of the `tally` program:
//
//   tally [--windowed] [--kiosk] [--content DIR] [--seed N] [--debug-log FILE|-] [MODULE]
//   tally --headless [--kiosk] [--content DIR] [--seed N] [--debug-log FILE|-] --script FILE|- [MODULE]
//   tally --inspect MODULE
//   tally --help
//   tally --version
//
// Values go after the option (`--seed 7`) or after '=' (`--seed=7`).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tally::host {

struct Options {
    bool headless = false;
    bool windowed = false;
    bool kiosk = false;  // no exit button; Ctrl+Q still quits (also TALLY_KIOSK=1)
    bool help = false;
    bool version = false;
    // Folder that module and sound names start from (--content, else the
    // default content root).
    std::filesystem::path contentRoot;
    std::optional<std::uint64_t> seed;
    std::string script;    // headless script file, "-" for standard input
    std::string debugLog;  // "" nowhere, "-" standard error, else a file
    std::string inspect;   // module file to inspect ("" when not inspecting)
    std::string module;    // module to start, relative to the content root ("" = the start module)
};

struct OptionsResult {
    Options options;
    std::string error;  // "" when the command line was understood
    bool ok() const { return error.empty(); }
};

// Parses argv (argv[0] is the program). `defaultContent` is taken when no
// --content is given; see defaultContentRoot.
OptionsResult parseOptions(int argc, const char* const* argv, const std::filesystem::path& defaultContent);

// Whether the environment's TALLY_KIOSK asks for kiosk mode: any value but
// empty and "0".
bool kioskAsked(const char* envValue);

// Where the course content is when no --content is given, and every place
// that was tried (for the message when none holds it). In this order: the
// folder that TALLY_CONTENT names, the built content beside the program's
// build folder (<exe dir>/../content), the content installed beside the
// program (<exe dir>/../share/tally/content, which also serves a package
// unpacked anywhere) and the installed data folder compiled in. A folder
// holds the content when it has the course's start module.
struct ContentSearch {
    std::filesystem::path root;  // empty when none was found
    std::vector<std::filesystem::path> looked;
};
ContentSearch findContentRoot(const std::filesystem::path& exe, const char* envValue,
                              const std::filesystem::path& installed);

// Why the run cannot start, or "" when it can (or needs no content): no
// course content found ("looked in A, B, C"), or the content folder in use
// missing, or lacking the module to start (the course's start.tmod when
// none is named; a named one only in a run with a window: a headless run
// logs it). The program exits with 1 after it.
std::string missingContentMessage(const Options& options, const ContentSearch& search);

std::string usageText();

// What to do before running anything: an error prints "tally: MESSAGE" and
// a hint at --help to `err` and gives 2; --help prints the usage and
// --version the version to `out` and give 0; otherwise nullopt (go on).
std::optional<int> earlyExit(const OptionsResult& result, std::ostream& out, std::ostream& err);

// Where --debug-log sends the debug log: nowhere (""), standard error ("-")
// or a file, created or emptied now. `write` is empty for nowhere; `error`
// says why a file could not be opened.
struct DebugLogTarget {
    std::function<void(std::string_view)> write;
    std::string error;
};
DebugLogTarget openDebugLog(const std::string& target);

}  // namespace tally::host
