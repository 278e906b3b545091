// The `tally` program: the course in a full-screen window, one module by
// itself, a headless automation run or the module inspector.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "Codes/Registry.h"
#include "Vemora/Common.h"
#include "WindowRun.h"
#include "host/HeadlessHost.h"
#include "host/Inspect.h"
#include "host/Options.h"
#include "host/StageListener.h"
#include "stage/Runtime.h"

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    using namespace tally;
    // Everything the program shares (the shared service, the module
    // environment, the class registry, the debug log) lives here, for the
    // whole run.
    stage::Runtime runtime;
    stage::Runtime::Use inUse(runtime);
    std::error_code ec;
    const host::ContentSearch content =
        host::findContentRoot(std::filesystem::read_symlink("/proc/self/exe", ec),
                              std::getenv("TALLY_CONTENT"), TALLY_INSTALLED_CONTENT);
    host::OptionsResult parsed = host::parseOptions(argc, argv, content.root);
    if (auto code = host::earlyExit(parsed, std::cout, std::cerr)) return *code;
    parsed.options.kiosk |= host::kioskAsked(std::getenv("TALLY_KIOSK"));
    const host::Options& options = parsed.options;
    if (const std::string missing = host::missingContentMessage(options, content); !missing.empty()) {
        std::cerr << missing << "\n";
        return 1;
    }
    if (!options.inspect.empty()) return host::runInspect(options);
    // Both hosts run the course's own classes, and the shared service plays
    // its sounds on the stage that the host runs.
    Codes::registerClasses(module::ClassRegistry::global());
    host::setStageListener([](stage::Stage* stage) { Vemora::Common::getInstance().setStage(stage); });
    if (options.headless) return host::runHeadless(options);
    return app::runWindow(options, started);
}
