/*
 * Builds everything a scripted run needs, runs the script against it and takes it down again. The
 * constructor fills the current module environment, reads the start module, sizes the stage from
 * it, connects log, sound and posted calls, and only then hands the module to the loader. The
 * environment and the debug-log sink are shared state outside the object, so the destructor has to
 * detach what it put there.
 */
#include "automation/HeadlessRun.h"

#include "automation/ScriptRunner.h"
#include "module/EmbeddedSounds.h"
#include "module/ModuleReader.h"

namespace tally::automation {

// "examples/example.tmod" gives "examples/"; "start.tmod" gives "".
std::string moduleFolder(const std::string& name) {
    auto slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

StageSize stageSizeOf(const module::ModuleReadResult& startModule) {
    StageSize size;
    if (startModule.ok())
        size = {startModule.data->width, startModule.data->height, startModule.data->frameRate};
    return size;
}

HeadlessRun::HeadlessRun(const RunSetup& setup, HeadlessMedia media, LineSink out, LineSink debugLog)
    : media_(std::move(media)), out_(std::move(out)), kiosk_(setup.kiosk) {
    const std::string moduleName = setup.module.empty() ? kStartModule : setup.module;
    auto& env = module::ModuleEnvironment::current();
    env.contentRoot = setup.contentRoot;
    // The start module is resolved from the content root, so a folder left by an earlier run must
    // not take part.
    env.baseDir.clear();
    env.registry = &module::ClassRegistry::global();

    // Read once: the stage takes its size from the module and the loader
    // loads what was read.
    module::ModuleReadResult startModule = module::readModuleFile(env.resolve(moduleName), moduleName);
    const StageSize size = stageSizeOf(startModule);
    stage_ = std::make_shared<stage::Stage>(size.width, size.height, size.fps);
    stage_->setAppHost(this);
    if (setup.seed) stage_->seedRandom(*setup.seed);
    if (media_.installTextMeasurer) media_.installTextMeasurer();

    // The sink and the sound callbacks below capture copies, so they do not depend on this
    // object's members.
    LineSink lines = out_;
    stage::debuglog::setSink([lines, debugLog](std::string_view line) {
        lines("log " + std::string(line));
        if (debugLog) debugLog(line);
    });
    auto fileLength = media_.fileLengthMs;
    auto dataLength = media_.dataLengthMs;
    sound_ = std::make_unique<HeadlessSoundSystem>(
        *stage_, out_,
        [fileLength](const std::string& path) -> std::optional<double> {
            if (!fileLength) return std::nullopt;
            return fileLength(module::ModuleEnvironment::current().resolve(path));
        },
        [dataLength](const stage::SoundRef& sound) -> std::optional<double> {
            // An unknown sound or one without data counts as missing. A stored length wins, so
            // 1500 ms is returned without decoding; only a length of 0 or less asks the host.
            const module::SoundDef* def = module::findEmbeddedSound(sound.id);
            if (!def || def->mp3.empty()) return std::nullopt;
            if (def->durationMs > 0) return def->durationMs;
            return dataLength ? dataLength(def->mp3) : std::nullopt;
        });
    stage_->setSoundSystem(sound_.get());

    // The environment can outlive the stage; a function posted after the stage is gone is dropped.
    std::weak_ptr<stage::Stage> weakStage = stage_;
    env.post = [weakStage](std::function<void()> fn) {
        if (auto s = weakStage.lock()) s->post(std::move(fn));
    };
    if (media_.announceStage) media_.announceStage(stage_.get());
    loader_ = std::make_shared<module::Loader>();
    stage_->addChild(loader_);
    // The started module is named from the content root (so its sounds are
    // "examples/example.tmod#jingle"); what it names later starts from its
    // own folder.
    loader_->loadRead(moduleName, std::move(startModule));
    env.baseDir = moduleFolder(moduleName);
}

HeadlessRun::~HeadlessRun() {
    // The run is over: what unloading stops now prints nothing.
    stage::debuglog::setSink(nullptr);
    if (media_.announceStage) media_.announceStage(nullptr);
    // The sound system goes before the unload, so channels that closing scopes stop are already
    // abandoned. It is detached from the stage first, which would otherwise keep a dangling
    // pointer.
    stage_->setSoundSystem(nullptr);
    sound_.reset();
    loader_->unload();
    stage_->setAppHost(nullptr);
    module::ModuleEnvironment::current().post = nullptr;
}

void HeadlessRun::setFullScreen(bool on) {
    fullScreen_ = on;
    fullScreenRequests_.push_back(on);
}

int HeadlessRun::runScript(std::istream& script) {
    std::function<std::string(const std::string&)> screenshot;
    // Stays empty when the host cannot take pictures, so the script runner can tell.
    if (media_.screenshot)
        screenshot = [this](const std::string& name) { return media_.screenshot(*stage_, name); };
    // Quitting is passed as a function because the flag can change while the script runs.
    ScriptContext context{*stage_, out_, screenshot, [this] { return quitRequested_; },
                          [this] { loader_->unload(); }};
    return automation::runScript(script, context);
}

}  // namespace tally::automation
