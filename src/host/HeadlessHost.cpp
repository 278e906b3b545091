#include "host/HeadlessHost.h"
#include "host/StageListener.h"

#include <fstream>
#include <iostream>

#include "host/HeadlessMedia.h"
#include "host/ScriptRunner.h"
#include "module/EmbeddedSounds.h"
#include "module/ModuleReader.h"

namespace tally::host {

namespace {

// Folder part of a module name, with its trailing '/' ("" for none).
std::string folderOf(const std::string& name) {
    auto slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::optional<double> embeddedLength(const stage::SoundRef& sound) {
    const module::SoundDef* def = module::findEmbeddedSound(sound.id);
    if (!def || def->mp3.empty()) return std::nullopt;
    if (def->durationMs > 0) return def->durationMs;
    return mp3LengthMs(def->mp3);
}

}  // namespace

HeadlessHost::HeadlessHost(const Options& options, LineSink out, LineSink debugLog)
    : out_(std::move(out)), kiosk_(options.kiosk) {
    const std::string moduleName = options.module.empty() ? kStartModule : options.module;
    auto& env = module::ModuleEnvironment::current();
    env.contentRoot = options.contentRoot;
    env.baseDir.clear();
    env.registry = &module::ClassRegistry::global();

    // The stage takes the module's size and frame rate; a module that cannot
    // be read keeps the defaults (its load then logs why). Read once: the
    // loader loads what was read here.
    double width = 1024, height = 768, fps = 24;
    module::ModuleReadResult startModule = module::readModuleFile(env.resolve(moduleName), moduleName);
    if (startModule.ok()) {
        width = startModule.data->width;
        height = startModule.data->height;
        fps = startModule.data->frameRate;
    }
    stage_ = std::make_shared<stage::Stage>(width, height, fps);
    stage_->setAppHost(this);
    if (options.seed) stage_->seedRandom(*options.seed);
    installTextMeasurer();

    LineSink lines = out_;
    stage::debuglog::setSink([lines, debugLog](std::string_view line) {
        lines("log " + std::string(line));
        if (debugLog) debugLog(line);
    });
    sound_ = std::make_unique<HeadlessSoundSystem>(
        *stage_, out_,
        [](const std::string& path) {
            return mp3FileLengthMs(module::ModuleEnvironment::current().resolve(path));
        },
        embeddedLength);
    stage_->setSoundSystem(sound_.get());

    std::weak_ptr<stage::Stage> weakStage = stage_;
    env.post = [weakStage](std::function<void()> fn) {
        if (auto s = weakStage.lock()) s->post(std::move(fn));
    };
    announceStage(stage_.get());
    loader_ = std::make_shared<module::Loader>();
    stage_->addChild(loader_);
    // The started module is named from the content root (so its sounds are
    // "examples/example.tmod#jingle"); what it names later starts from its
    // own folder.
    loader_->loadRead(moduleName, std::move(startModule));
    env.baseDir = folderOf(moduleName);
}

HeadlessHost::~HeadlessHost() {
    // The run is over: what unloading stops now prints nothing.
    stage::debuglog::setSink(nullptr);
    announceStage(nullptr);
    stage_->setSoundSystem(nullptr);
    sound_.reset();
    loader_->unload();
    stage_->setAppHost(nullptr);
    module::ModuleEnvironment::current().post = nullptr;
}

void HeadlessHost::setFullScreen(bool on) {
    fullScreen_ = on;
    fullScreenRequests_.push_back(on);
}

int HeadlessHost::runScript(std::istream& script) {
    ScriptContext context{*stage_, out_,
                          [this](const std::string& file) { return writeScreenshot(*stage_, file); },
                          [this] { return quitRequested_; }, [this] { loader_->unload(); }};
    return host::runScript(script, context);
}

int runHeadless(const Options& options) {
    auto log = openDebugLog(options.debugLog);
    if (!log.error.empty()) {
        std::cerr << "tally: " << log.error << "\n";
        return 2;
    }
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
    HeadlessHost host(
        options, [](std::string_view line) { std::cout << line << std::endl; }, log.write);
    return host.runScript(*script);
}

}  // namespace tally::host
