#include "web/WebHost.h"

#include <cmath>

#include "Vemora/Common.h"
#include "automation/HeadlessRun.h"
#include "web/JsBridge.h"

namespace tally::web {

namespace {

// How many frames late the loop may run before missed frames are dropped.
constexpr double kMaxLagFrames = 4;

}  // namespace

WebHost::WebHost(const WebStart& start, module::ModuleReadResult startModule)
    : WebHost(start, std::move(startModule), automation::stageSizeOf(startModule)) {}

WebHost::WebHost(const WebStart& start, module::ModuleReadResult&& startModule,
                 const automation::StageSize& size)
    : start_(start), stage_(size.width, size.height, size.fps) {
    stage_.setAppHost(this);
    stage_.setSoundSystem(&sound_);
    if (start_.seed) stage_.seedRandom(*start_.seed);
    auto& env = module::ModuleEnvironment::current();
    env.post = [this](std::function<void()> fn) { stage_.post(std::move(fn)); };
    // The shared service plays its sounds on the stage that runs.
    Vemora::Common::getInstance().setStage(&stage_);
    loader_ = std::make_shared<module::Loader>();
    stage_.addChild(loader_);
    startCourse(std::move(startModule));
}

WebHost::~WebHost() {
    loader_->unload();
    Vemora::Common::getInstance().setStage(nullptr);
    sound_.stopAll();
    stage_.setSoundSystem(nullptr);
    stage_.setAppHost(nullptr);
    module::ModuleEnvironment::current().post = nullptr;
}

void WebHost::startCourse(std::optional<module::ModuleReadResult> read) {
    const std::string name = start_.module.empty() ? automation::kStartModule : start_.module;
    auto& env = module::ModuleEnvironment::current();
    // The started module is named from the content root; what it names
    // later starts from its own folder.
    env.baseDir.clear();
    if (read)
        loader_->loadRead(name, std::move(*read));
    else
        loader_->load(name);
    env.baseDir = automation::moduleFolder(name);
}

void WebHost::frame(double nowMs, double pixelWidth, double pixelHeight) {
    if (closed_) {
        // Quitting came from inside the course: the module goes between frames.
        if (!unloaded_) loader_->unload();
        unloaded_ = true;
        return;
    }
    const double period = stage_.frameDurationMs();
    if (nextDueMs_ < 0) nextDueMs_ = nowMs;
    sound_.pollEnds();
    if (nowMs >= nextDueMs_) {
        // A page in the background gets no frames: the missed ones are skipped.
        if (nowMs - nextDueMs_ > kMaxLagFrames * period)
            nextDueMs_ = nowMs - std::fmod(nowMs - nextDueMs_, period);
        while (nowMs >= nextDueMs_ && !closed_) {
            // A frame with nothing to do only moves the clock.
            if (stage_.skipIdle(1) == 0) stage_.tick();
            nextDueMs_ += period;
        }
    }
    if (closed_) {
        loader_->unload();
        unloaded_ = true;
        return;
    }
    if (renderer_.render(stage_, pixelWidth, pixelHeight)) stage_.clearRedraw();
    const bool hand = stage_.pointerWantsHand();
    if (hand != hand_) js::setHandCursor(hand_ = hand);
}

void WebHost::pointer(Pointer kind, double x, double y) {
    if (closed_) return;
    if (kind == Pointer::Down && (!pressed_ || (start_.kiosk && !js::fullScreen()))) {
        pressed_ = true;
        js::setFullScreen(true);
    }
    const stage::Point p = renderer_.view().toStage({x, y});
    if (p != stage_.pointerPosition()) stage_.pointerMove(p);
    if (kind == Pointer::Down) stage_.pointerDown();
    if (kind == Pointer::Up) stage_.pointerUp();
}

void WebHost::setFullScreen(bool on) {
    // Before the first press the browser refuses; that press brings it.
    if (pressed_ || !on) js::setFullScreen(on);
}

bool WebHost::fullScreen() const {
    return js::fullScreen();
}

void WebHost::quit() {
    if (start_.kiosk) {
        // A kiosk never closes: the course starts again (after this frame).
        stage_.post([this] {
            sound_.stopAll();
            startCourse();
        });
        return;
    }
    closed_ = true;
    sound_.stopAll();
    js::setFullScreen(false);
    js::showClosed();
}

}  // namespace tally::web
