// tally-build SOURCE_DIR OUTPUT_DIR: compiles the course sources into the
// content root. Messages go to stderr as "file:line: error: ..."; the last
// line of stdout sums the run up. Exit 0 when everything built, 1 when any
// source has errors, 2 on wrong usage.
#include <iostream>
#include <string>
#include <vector>

#include "builder/ContentBuilder.h"
#include "builder/ProgramClasses.h"

namespace {

int usage() {
    std::cerr << "usage: tally-build [--sound-cache DIR] [--root DIR]... SOURCE_DIR "
                 "OUTPUT_DIR\n"
                 "  compiles every module source (.tsrc) and sound source (Sounds/*.say, *.sfx)\n"
                 "  under SOURCE_DIR into OUTPUT_DIR, keeping the folder layout;\n"
                 "  --sound-cache keeps the made sounds in DIR (default OUTPUT_DIR/.tally-cache/sounds);\n"
                 "  --root lets sources name files below DIR too (else only below SOURCE_DIR)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tally::build;
    BuildOptions options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--sound-cache" && i + 1 < argc)
            options.soundCache = argv[++i];
        else if (arg == "--root" && i + 1 < argc)
            options.extraRoots.emplace_back(argv[++i]);
        else if (arg == "-h" || arg == "--help")
            return usage();
        else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "tally-build: unknown option " << arg << "\n";
            return usage();
        } else
            positional.push_back(arg);
    }
    if (positional.size() != 2) return usage();
    options.sourceDir = positional[0];
    options.outputDir = positional[1];
    const auto classes = programClasses();
    options.classes = &classes;

    Diagnostics diag;
    BuildSummary summary = buildContent(options, diag);
    diag.print(std::cerr);
    std::cout << summary.line(options.outputDir) << std::endl;
    return summary.errors ? 1 : 0;
}
