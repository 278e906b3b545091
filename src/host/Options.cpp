/*
 * Turns the command line into Options and works out whether the run can start. Nothing here ends
 * the process: parseOptions returns its first problem as text, earlyExit turns that, or a help or
 * version request, into an exit code, and missingContentMessage gives the reason when content is
 * lacking. The folder search is separate, and its result comes into parsing only as the default
 * content root.
 */
#include "host/Options.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iostream>
#include <memory>
#include <ostream>
#include <string_view>
#include <system_error>

namespace tally::host {

namespace {

namespace fs = std::filesystem;

// Options that take a value, and where the value goes.
std::string* valueSlot(std::string_view name, Options& o, std::string& content, std::string& seed) {
    // These two go to the parser's local strings because they need converting, to a path and a
    // number, once all arguments are read. The others are stored in Options directly.
    if (name == "--content") return &content;
    if (name == "--seed") return &seed;
    if (name == "--script") return &o.script;
    if (name == "--debug-log") return &o.debugLog;
    if (name == "--inspect") return &o.inspect;
    return nullptr;
}

bool* flagSlot(std::string_view name, Options& o) {
    if (name == "--headless") return &o.headless;
    if (name == "--windowed") return &o.windowed;
    if (name == "--kiosk") return &o.kiosk;
    if (name == "--help" || name == "-h") return &o.help;
    if (name == "--version") return &o.version;
    // Null means "not a flag", and the parser then tries valueSlot.
    return nullptr;
}

// An empty string stands for "not given" throughout, which works because parseOptions refuses
// empty values. With --inspect, --content, --seed and --debug-log still pass.
std::string checkCombination(const Options& o) {
    if (!o.inspect.empty()) {
        if (o.headless || o.windowed || o.kiosk || !o.script.empty() || !o.module.empty())
            return "--inspect takes a module and no other run options";
        return "";
    }
    if (o.headless && o.script.empty()) return "--headless needs --script FILE|-";
    if (!o.headless && !o.script.empty()) return "--script needs --headless";
    if (o.headless && o.windowed) return "--windowed and --headless exclude each other";
    return "";
}

}  // namespace

// Reads from left to right and stops at the first error. Options may then be only partly filled,
// so look at `error` before using them.
OptionsResult parseOptions(int argc, const char* const* argv, const fs::path& defaultContent) {
    OptionsResult r;
    Options& o = r.options;
    std::string content, seed;
    bool contentGiven = false, seedGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // A lone "-" is not an option here: it falls through to the module name, unless an option
        // before it takes it as its value.
        if (arg.size() > 1 && arg[0] == '-') {
            std::string_view name = arg;
            std::optional<std::string_view> inlineValue;
            // Splits at the first '=' only: "--content=a=b" gives the name "--content" and the
            // value "a=b". Short options are not split, so "-h=1" ends as an unknown option.
            if (auto eq = arg.find('='); eq != std::string_view::npos && arg.starts_with("--")) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
            }
            if (bool* flag = flagSlot(name, o)) {
                if (inlineValue) {
                    r.error = std::string(name) + " takes no value";
                    return r;
                }
                *flag = true;
                // Help and version end the parsing at once: later arguments go unchecked and
                // contentRoot stays empty.
                if (o.help || o.version) return r;
                continue;
            }
            std::string* slot = valueSlot(name, o, content, seed);
            if (!slot) {
                r.error = "unknown option " + std::string(arg);
                return r;
            }
            if (!inlineValue) {
                if (i + 1 >= argc) {
                    r.error = std::string(name) + " needs a value";
                    return r;
                }
                // Takes the next argument as it stands, even with a leading '-'; that lets
                // `--script -` name standard input. The increment keeps the loop from reading it
                // again as an argument of its own.
                inlineValue = argv[++i];
            }
            if (inlineValue->empty()) {
                r.error = std::string(name) + " needs a value";
                return r;
            }
            *slot = std::string(*inlineValue);
            // An option given twice overwrites its slot, so the last value counts.
            contentGiven |= name == "--content";
            seedGiven |= name == "--seed";
            continue;
        }
        if (!o.module.empty()) {
            r.error = "more than one module given: " + o.module + " and " + std::string(arg);
            return r;
        }
        o.module = std::string(arg);
    }
    if (seedGiven) {
        std::uint64_t value = 0;
        auto [end, ec] = std::from_chars(seed.data(), seed.data() + seed.size(), value);
        // Both tests are needed: from_chars stops without error at the first character that
        // doesn't fit, so "12x" yields 12 with `end` at the 'x'. "-1" fails because the type is
        // unsigned, and a number beyond 64 bits gives a range error.
        if (ec != std::errc() || end != seed.data() + seed.size()) {
            r.error = "--seed needs a whole number from 0 up, not " + seed;
            return r;
        }
        o.seed = value;
    }
    o.contentRoot = contentGiven ? fs::path(content) : defaultContent;
    // Checked last, since options may come in any order and a conflict shows only when all are
    // known.
    r.error = checkCombination(o);
    return r;
}

ContentSearch findContentRoot(const fs::path& exe, const char* envValue, const fs::path& installed) {
    ContentSearch search;
    std::vector<fs::path> candidates;
    if (envValue && *envValue) candidates.emplace_back(envValue);
    if (!exe.empty()) {
        // For /usr/bin/tally the two parent steps give /usr, so the places are /usr/content and
        // /usr/share/tally/content.
        candidates.push_back(exe.parent_path().parent_path() / "content");
        candidates.push_back(exe.parent_path().parent_path() / "share" / "tally" / "content");
    }
    if (!installed.empty()) candidates.push_back(installed);
    for (const auto& c : candidates) {
        // The installed folder may equal one derived from the program's path; it is then tried and
        // listed once.
        if (std::find(search.looked.begin(), search.looked.end(), c) != search.looked.end()) continue;
        search.looked.push_back(c);
        std::error_code ec;
        // The first match wins, but the loop goes on so that `looked` lists every distinct
        // candidate. With the error code, a folder that can't be examined counts as no match
        // instead of throwing.
        if (search.root.empty() && fs::is_regular_file(c / "start.tmod", ec)) search.root = c;
    }
    return search;
}

bool kioskAsked(const char* envValue) {
    // The null test must come first, as an unset variable may arrive as a null pointer. Only the
    // exact text "0" means no; "false" still asks for kiosk mode.
    return envValue && *envValue && std::string_view(envValue) != "0";
}

std::string missingContentMessage(const Options& options, const ContentSearch& search) {
    // The checks run from general to particular, and each relies on the one before: a root is
    // known, it is a folder, it holds the module.
    if (!options.inspect.empty()) return "";
    if (options.contentRoot.empty()) {
        std::string places;
        for (const auto& p : search.looked) places += (places.empty() ? "" : ", ") + p.string();
        return "tally: no course content found (looked in " + (places.empty() ? "no place" : places) +
               "); give one with --content DIR or TALLY_CONTENT";
    }
    const std::string folder = "tally: the content folder " + options.contentRoot.string();
    std::error_code ec;
    if (!fs::is_directory(options.contentRoot, ec))
        return folder + (fs::exists(options.contentRoot, ec) ? " is not a folder" : " does not exist");
    if (options.module.empty()) {
        if (fs::is_regular_file(options.contentRoot / "start.tmod", ec)) return "";
        return folder + " holds no course: it lacks start.tmod, the course's start module";
    }
    // A headless run loads what it is told and logs what is not there.
    if (options.headless || fs::is_regular_file(options.contentRoot / options.module, ec)) return "";
    return folder + " lacks the module " + options.module;
}

std::string usageText() {
    // Adjacent literals are joined at compile time, so TALLY_INSTALLED_CONTENT must be a macro for
    // a string literal, not a variable. A new option needs its line here as well as its entry in
    // flagSlot or valueSlot.
    return "Usage:\n"
           "  tally [--windowed] [--kiosk] [--content DIR] [--seed N] [--debug-log FILE|-] [MODULE]\n"
           "  tally --headless [--kiosk] [--content DIR] [--seed N] [--debug-log FILE|-] --script FILE|- "
           "[MODULE]\n"
           "  tally --inspect MODULE\n"
           "\n"
           "A maths course for children of about six, full screen, with Mandarin narration.\n"
           "\n"
           "  MODULE               module to start, relative to the content root\n"
           "                       (default: the course, start.tmod)\n"
           "  --windowed           a window that fits the screen instead of full screen\n"
           "  --kiosk              kiosk mode (also TALLY_KIOSK=1): no exit button, so a child\n"
           "                       cannot leave the course; Ctrl+Q still quits\n"
           "  --content DIR        content root (default: the installed course)\n"
           "  --seed N             seed of the random source\n"
           "  --debug-log FILE|-   write the debug log to FILE, or '-' for standard error\n"
           "  --headless           no window and no sound device, on a virtual clock\n"
           "  --script FILE|-      automation script of a headless run ('-' reads standard input)\n"
           "  --inspect MODULE     print a module file's class, variant and named tree as JSON\n"
           "  --help               this text\n"
           "  --version            the program's version\n"
           "\n"
           "For parents:\n"
           "  Leaving: the red exit button at the top of the screen quits at once, from any\n"
           "  screen; so does Ctrl+Q. F11 leaves or enters full screen (a window you can move\n"
           "  aside). Every other key does nothing.\n"
           "  The course is installed in\n"
           "    " TALLY_INSTALLED_CONTENT
           "\n"
           "  (without --content it is looked for in $TALLY_CONTENT, beside the program's\n"
           "  build folder, and there).\n"
           "  Without a sound device the course runs silent (a line on the terminal says so):\n"
           "  the titles on the screen say what to do, but a child who cannot read yet misses\n"
           "  the voice. The course needs no network, writes nothing and keeps no progress; it\n"
           "  does not hold off the screen saver.\n"
           "\n"
           "Exit status: 0 when the course is left; 1 when there is no display, no course\n"
           "content or the content folder lacks the module to start; 2 for a wrong command\n"
           "line, a debug log that cannot be written, or a headless script that fails.\n";
}

std::optional<int> earlyExit(const OptionsResult& result, std::ostream& out, std::ostream& err) {
    if (!result.ok()) {
        err << "tally: " << result.error << "\n"
            << "Try 'tally --help' for more information.\n";
        return 2;
    }
    if (result.options.help) {
        out << usageText();
        return 0;
    }
    if (result.options.version) {
        out << "tally " << TALLY_VERSION << "\n";
        return 0;
    }
    // Distinct from 0, which tells the caller to exit with success.
    return std::nullopt;
}

DebugLogTarget openDebugLog(const std::string& target) {
    DebugLogTarget t;
    if (target.empty()) return t;
    if (target == "-") {
        t.write = [](std::string_view line) { std::cerr << line << std::endl; };
        return t;
    }
    // Shared because std::function needs a copyable target and a stream can't be copied. The file
    // closes when the last copy of `write` is gone.
    auto file = std::make_shared<std::ofstream>(target, std::ios::trunc);
    if (!*file) {
        t.error = "cannot write the debug log " + target;
        return t;
    }
    // Flushing each line keeps what was logged so far if the program ends abruptly.
    t.write = [file](std::string_view line) { *file << line << std::endl; };
    return t;
}

}  // namespace tally::host
