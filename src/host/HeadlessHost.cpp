/*
 * Joins the shared headless run to the native media functions, and starts it from the command
 * line: debug log first, then the script, then the host that runs it.
 */
#include "host/HeadlessHost.h"

#include <fstream>
#include <iostream>

#include "host/HeadlessMedia.h"
#include "host/StageListener.h"

namespace tally::host {

namespace {

automation::HeadlessMedia nativeMedia() {
    automation::HeadlessMedia media;
    media.installTextMeasurer = installTextMeasurer;
    media.fileLengthMs = mp3FileLengthMs;
    media.dataLengthMs = [](const std::vector<std::uint8_t>& mp3) { return mp3LengthMs(mp3); };
    media.screenshot = writeScreenshot;
    media.announceStage = announceStage;
    return media;
}

}  // namespace

// Only these four options reach the run; the script and debug log are opened by runHeadless.
HeadlessHost::HeadlessHost(const Options& options, LineSink out, LineSink debugLog)
    : HeadlessRun({options.module, options.contentRoot, options.seed, options.kiosk}, nativeMedia(),
                  std::move(out), std::move(debugLog)) {}

int runHeadless(const Options& options) {
    auto log = openDebugLog(options.debugLog);
    if (!log.error.empty()) {
        std::cerr << "tally: " << log.error << "\n";
        return 2;
    }
    // Declared outside the branch because `script` may point to it until runScript returns.
    std::ifstream file;
    std::istream* script = &std::cin;
    if (options.script != "-") {
        file.open(options.script);
        if (!file) {
            std::cerr << "tally: cannot read the script " << options.script << "\n";
            return 2;
        }
        script = &file;
    }
    // std::endl flushes each line, so a program reading the output through a pipe gets it at once.
    // Without a debug log, log.write is an empty function.
    HeadlessHost host(
        options, [](std::string_view line) { std::cout << line << std::endl; }, log.write);
    return host.runScript(*script);
}

}  // namespace tally::host
