#include "WindowRun.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "WindowIcon.h"
#include "automation/HeadlessRun.h"
#include "host/HeadlessHost.h"
#include "host/SdlHost.h"
#include "host/StageListener.h"
#include "media/SdlSound.h"
#include "media/TextLayout.h"
#include "module/ClassRegistry.h"
#include "module/Loader.h"
#include "module/ModuleReader.h"
#include "stage/Leaves.h"
#include "stage/Services.h"
#include "stage/Stage.h"

namespace tally::app {
namespace {

namespace fs = std::filesystem;

// Sends the debug log where --debug-log asks; nowhere without it.
class DebugLogSink {
public:
    explicit DebugLogSink(const std::string& target) {
        if (target.empty()) return;
        std::ostream* out = &std::cerr;
        if (target != "-") {
            file_ = std::make_unique<std::ofstream>(target, std::ios::app);
            out = file_.get();
        }
        stage::debuglog::setSink([out](std::string_view line) { *out << line << '\n' << std::flush; });
    }
    ~DebugLogSink() { stage::debuglog::setSink({}); }
    bool ok() const { return !file_ || file_->good(); }

private:
    std::unique_ptr<std::ofstream> file_;
};

}  // namespace

int runWindow(const host::Options& options, std::chrono::steady_clock::time_point started) {
    DebugLogSink log(options.debugLog);
    if (!log.ok()) {
        std::cerr << "tally: cannot write the debug log to " << options.debugLog << "\n";
        return 2;
    }
    const std::string moduleName = options.module.empty() ? host::kStartModule : options.module;
    auto& env = module::ModuleEnvironment::current();
    env.contentRoot = options.contentRoot;
    env.baseDir.clear();
    env.registry = &module::ClassRegistry::global();
    // main has checked that the module is there.
    const fs::path modulePath = env.resolve(moduleName);

    media::installTextMeasurer();

    // Read once: the header sizes the stage, the rest is what the loader loads.
    module::ModuleReadResult startModule = module::readModuleFile(modulePath, moduleName);
    // The stage takes the started module's size and frame rate, as in a
    // headless run, so stage coordinates agree between the two.
    const automation::StageSize size = automation::stageSizeOf(startModule);
    stage::Stage stage(size.width, size.height, size.fps);
    if (options.seed) stage.seedRandom(*options.seed);
    env.post = [&stage](std::function<void()> fn) { stage.post(std::move(fn)); };

    // The display first: without one the program says so and ends before
    // it opens anything else.
    std::unique_ptr<host::SdlHost> host;
    try {
        host::SdlHostOptions hostOptions;
        hostOptions.windowed = options.windowed;
        hostOptions.kiosk = options.kiosk;
        hostOptions.iconPng = windowIconPng();
        host = std::make_unique<host::SdlHost>(stage, hostOptions);
    } catch (const std::exception& e) {
        std::cerr << "tally: " << e.what() << "\n";
        return 1;
    }
    media::SdlSound sound(options.contentRoot);
    stage.setSoundSystem(&sound);
    host->setBeforeFrame([&sound] { sound.pollEnds(); });
    host->setNextWake([&sound] { return sound.msUntilNextWake(); });
    host->setOnFirstFrame([started] {
        const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - started;
        stage::debuglog::write("host: first frame after " + std::to_string(ms.count()) + " ms");
        // Looking for the font costs a few milliseconds of fontconfig's
        // start, which the first picture (the cover) need not wait for.
        // No fonts are opened ahead for the next screen: once idle after a
        // screen change the host lets go of the fonts no text uses.
        media::reportMissingCourseFont(std::cerr);
    });
    host->setOnSettled([started] {
        const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - started;
        stage::debuglog::write("host: settled after " + std::to_string(ms.count()) + " ms");
    });

    host::announceStage(&stage);
    auto loader = std::make_shared<module::Loader>();
    stage.addChild(loader);
    // The started module is named from the content root; what it names
    // later starts from its own folder.
    loader->loadRead(moduleName, std::move(startModule));
    const auto slash = moduleName.rfind('/');
    env.baseDir = slash == std::string::npos ? "" : moduleName.substr(0, slash + 1);

    const int code = host->run();
    loader->unload();
    host::announceStage(nullptr);
    sound.stopAll();
    stage.setSoundSystem(nullptr);
    env.post = nullptr;
    return code;
}

}  // namespace tally::app
