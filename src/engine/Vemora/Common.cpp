/*
 * Plays the narration, shows the verdict on an answer, loads modules and offers small display
 * helpers, all through one shared instance for each runtime. The narration has a single channel,
 * so a new spoken line first stops the one before. Sound needs a stage from `setStage`; without
 * one, play calls give null. A verdict goes through the same loader as other modules, and falls
 * back on a drawn one when its clip fails. Moves between activities are only announced as events
 * sent from a clip, for a listener to carry out.
 */
#include "Vemora/Common.h"

#include <cmath>
#include <stdexcept>

#include "Vemora/CustomEvent.h"
#include "Vemora/DrawnVerdict.h"
#include "Vemora/MsgEvent.h"
#include "module/ModuleData.h"
#include "stage/Runtime.h"
#include "stage/Services.h"

namespace tally::Vemora {

namespace {

// floor(r * count), kept inside the list should r ever reach 1.
int pickIndex(double r, int count) {
    // With five entries, 0.99 gives 4, the last index; 1.0 would give 5 and is brought back to 4.
    // `count` must be at least 1, or the upper bound falls below the lower one, which `std::clamp`
    // does not allow.
    int i = static_cast<int>(std::floor(r * count));
    return std::clamp(i, 0, count - 1);
}

}  // namespace

// The stage is asked for at each play, so a `Sound` may be made before there is one. It does not
// touch the narration channel, so both can be heard together.
stage::SoundChannelPtr Sound::play(const stage::ScopePtr& owner) const {
    stage::Stage* st = Common::getInstance().stage();
    if (st == nullptr || st->soundSystem() == nullptr) return nullptr;
    return st->soundSystem()->playFile(path_, owner);
}

namespace {
// Which instance the runtime holds; made before it, so it outlives it.
struct Made {
    Common* instance = nullptr;
};
}  // namespace

Common& Common::getInstance() {
    return stage::Runtime::current().get<Common>();
}

// Throwing here runs no destructor, so a refused second instance leaves the slot pointing at the
// first.
Common::Common() : made_(&stage::Runtime::current().get<Made>().instance) {
    if (*made_ != nullptr) throw std::logic_error("can only be instantiated once");
    *made_ = this;
    // File numbers start at 1 and list positions at 0: index 0 stands for "dui1".
    for (int k = 1; k <= duiCount; ++k)
        duiNames.push_back(std::string(duiDir) + "dui" + std::to_string(k) + module::kModuleSuffix);
    for (int k = 1; k <= cuoCount; ++k)
        cuoNames.push_back(std::string(cuoDir) + "cuo" + std::to_string(k) + module::kModuleSuffix);
}

Common::~Common() {
    if (*made_ == this) *made_ = nullptr;
}

// The channel and the last loader belong to the former stage. After this, `UnloadSwf` without a
// loader has no target until another load with a callback completes.
void Common::setStage(stage::Stage* st) {
    stage_ = st;
    channel_.reset();
    tmpLoader.reset();
}

// --- narration ---

stage::SoundChannelPtr Common::playPath(const std::string& path) {
    if (stage_ == nullptr || stage_->soundSystem() == nullptr) return nullptr;
    return stage_->soundSystem()->playFile(path, nullptr);
}

void Common::stopNarration() {
    if (channel_) channel_->stop();
}

// The old narration stops before the arguments are checked, so a false `flag` or an empty part is
// a way to get silence. `PlayDJ` shows how a name is put together: label "Sd" and kind "DJ" end in
// "Sd_DJ.mp3".
void Common::PlaySd(bool flag, const std::string& folder, const std::string& label, const std::string& kind) {
    stopNarration();
    if (!flag || label.empty() || kind.empty() || folder.empty()) return;
    std::string path = mainDir + folder + label + "_" + kind + ".mp3";
    stage::debuglog::write(path);
    channel_ = playPath(path);
}

void Common::PlayTitle(bool flag, const std::string& label) {
    PlaySd(flag, sdSharedDir, label, "Title");
}

void Common::PlayIntro(bool flag, const std::string& label) {
    PlaySd(flag, sdIntroDir, label, "Intro");
}

void Common::PlayDJ() {
    PlaySd(true, sdSharedDir, "Sd", "DJ");
}

void Common::PlayGameSd(bool flag, const std::string& label, int n) {
    PlaySd(flag, sdIntroDir, label, "Sd" + std::to_string(n));
}

// The lead-in plays whatever `isPlay` says; the flag only decides whether the objectives follow.
void Common::PlayMuBiao(bool isPlay, const std::string& /*nameStr*/) {
    stopNarration();
    channel_ = playPath(mainDir + sdSharedDir + "Sd_Mubiao.mp3");
    if (!channel_) return;
    // Held weakly, because the callback is stored in the channel itself and a strong pointer would
    // keep it alive for good.
    std::weak_ptr<stage::SoundChannel> leadIn = channel_;
    channel_->onEnd = [this, leadIn, isPlay] {
        // Only a lead-in that is still the narration follows on: one that
        // was cut off (or replaced) never leads to the objectives.
        auto still = leadIn.lock();
        if (!still || still != channel_) return;
        // `PlaySd` replaces `channel_` while the lead-in's own callback is running; `still` keeps
        // that channel alive until the callback returns.
        PlaySd(isPlay, sdIntroDir, lbCaidan, "Mubiao");
    };
}

Sound Common::InitSound(const std::string& path) {
    return Sound(path);
}

// --- feedback ---

std::string Common::feedbackPath(bool isCheer, int index) const {
    std::string name = isCheer ? duiNames.at(index) : cuoNames.at(index);
    if (contentDir.empty()) return name;
    // Only the first "../" is cut out, and `contentDir` is joined on as it is, so it must bring
    // its own closing slash.
    if (auto at = name.find("../"); at != std::string::npos) name.erase(at, 3);
    return contentDir + name;
}

// The button is disabled first and enabled again on each way out: after the clip's last frame,
// after the drawn verdict, or at once when there is nothing to draw on.
void Common::ShowCheer(bool isCheer, stage::Node* container, stage::Node* btn) {
    SetMcEnable(btn, false);
    stage::Stage* st = stage_ != nullptr ? stage_ : (container != nullptr ? container->stage() : nullptr);
    // Without a stage the first clip of the list is taken.
    double r = st != nullptr ? st->random() : 0.0;
    std::string path = feedbackPath(isCheer, pickIndex(r, isCheer ? duiCount : cuoCount));

    // The activity may be gone before the clip ends, so the button and the container are held
    // weakly. `hadButton` tells a button that has since been destroyed from one that was never
    // given.
    std::weak_ptr<stage::Node> button = btn != nullptr ? btn->weak_from_this() : std::weak_ptr<stage::Node>();
    bool hadButton = btn != nullptr;
    std::weak_ptr<stage::Node> box =
        container != nullptr ? container->weak_from_this() : std::weak_ptr<stage::Node>();
    // The callback needs the loader that `LoadSwf` has yet to return, so it reads it from this
    // slot, filled in after the call.
    auto loaderSlot = std::make_shared<std::weak_ptr<module::Loader>>();
    auto feedback =
        LoadSwf(path, container, [this, button, hadButton, box, loaderSlot](const stage::ClipPtr& clip) {
            clip->playFrom(1);
            auto watch = std::make_shared<stage::ListenerId>(0);
            stage::Clip* watched = clip.get();
            *watch = clip->listen(stage::events::kFrameTick, [this, watched, watch, button, hadButton, box,
                                                              loaderSlot](stage::Event&) {
                if (watched->frame() != watched->frameCount()) return;
                stage::NodePtr keep = watched->self();  // unloading below drops the clip
                // Removed before the unloading, so that the ending is handled once.
                watched->unlisten(*watch);
                if (auto loader = loaderSlot->lock()) {
                    if (auto parent = box.lock()) parent->removeChild(loader.get());
                    loader->unload();
                }
                auto b = button.lock();
                if (b || !hadButton) SetMcEnable(b.get(), true);
            });
        });
    *loaderSlot = feedback;
    if (!feedback->failed()) return;
    // The clip is missing or broken: the program draws the verdict itself,
    // and the check button comes back when it is gone.
    stage::debuglog::write("feedback " + path + " cannot be shown: a drawn " + (isCheer ? "star" : "cloud") +
                           " in its place");
    // The failed loader was already added to the container and would otherwise stay there, empty.
    if (container != nullptr) container->removeChild(feedback.get());
    auto enable = [this, button, hadButton] {
        auto b = button.lock();
        if (b || !hadButton) SetMcEnable(b.get(), true);
    };
    if (container != nullptr)
        showDrawnVerdict(isCheer, *container, enable);
    else
        enable();
}

// --- modules and navigation ---

std::shared_ptr<module::Loader> Common::LoadSwf(const std::string& url, stage::Node* container,
                                                std::function<void(const stage::ClipPtr&)> completeFun) {
    stage::debuglog::write(url);
    auto loader = std::make_shared<module::Loader>();
    std::weak_ptr<module::Loader> self = loader;
    // The loader stores this callback, so it refers to itself weakly. `tmpLoader` is set before
    // `completeFun` runs, which lets that function call `UnloadSwf` without naming a loader; a
    // load without a callback leaves `tmpLoader` as it was.
    loader->load(url, [this, self, completeFun = std::move(completeFun)](const stage::ClipPtr& root) {
        if (!completeFun) return;
        tmpLoader = self.lock();
        completeFun(root);
    });
    if (container != nullptr) {
        container->addChild(loader);
        loader->setPosition(0, 0);
    }
    return loader;
}

// Falls back on the loader whose load completed last. The narration stops even when there is
// nothing to unload, and the loader is not taken out of its parent here.
void Common::UnloadSwf(const std::shared_ptr<module::Loader>& loader) {
    std::shared_ptr<module::Loader> target = loader ? loader : tmpLoader;
    stopNarration();
    if (target) target->unload();
}

void Common::Back(stage::Node* clip) {
    if (clip == nullptr) return;
    stage::Event e(CustomEvent::ReturnToIndexEvent, true);
    clip->dispatch(e);
}

void Common::LoadGameOrTanmi(const std::string& name, stage::Node* clip) {
    if (clip == nullptr) return;
    MsgEvent e(CustomEvent::LoadSwf, MsgParam{name}, true);
    clip->dispatch(e);
}

// --- display operations ---

void Common::SetMcEnable(stage::Node* clip, bool flag) {
    if (clip == nullptr) {
        stage::debuglog::write("mc in setmcenable is null");
        return;
    }
    // Both are switched, since the children could otherwise still take a press on their own.
    clip->setTakesPointer(flag);
    clip->setPointerChildren(flag);
}

void Common::SetTop(stage::Node* clip) {
    if (clip == nullptr || clip->parent() == nullptr) return;
    stage::Node* parent = clip->parent();
    // With five children, a clip at index 1 moves to 4; if `btnCheck` is the one standard button
    // there, it then takes 4 and the clip ends at 3.
    parent->moveChild(clip, parent->childCount() - 1);
    // The standard buttons stay above whatever a child drags, so an item let
    // go on the check button never buries it.
    for (const char* name : kStandardButtonNames)
        if (auto button = parent->childByName(name); button && button.get() != clip)
            parent->moveChild(button.get(), parent->childCount() - 1);
}

void Common::ClearMcChildren(stage::Node* clip) {
    if (clip != nullptr) clip->removeChildren();
}

// Only a node with a symbol can be copied, and the result is null otherwise. The position is taken
// over as plain numbers, so the copy lies over its source only if both parents share the same
// coordinates.
stage::NodePtr Common::copyOf(stage::Node* source, const std::string& name, stage::Node* parent) {
    if (source == nullptr || parent == nullptr || !source->symbol()) return nullptr;
    stage::NodePtr copy = source->symbol()->instantiate();
    if (!copy) return nullptr;
    parent->addChild(copy);
    copy->setName(name);
    copy->setPosition(source->x(), source->y());
    return copy;
}

stage::NodePtr Common::CopyItem(stage::Node* source, const std::string& name, stage::Node* parent) {
    stage::NodePtr copy = copyOf(source, name, parent);
    // One place below the top: among five children the copy goes to index 3. `CopyItemOri` leaves
    // it where `addChild` put it.
    if (copy && parent->childCount() > 1) parent->moveChild(copy.get(), parent->childCount() - 2);
    return copy;
}

stage::NodePtr Common::CopyItemOri(stage::Node* source, const std::string& name, stage::Node* parent) {
    return copyOf(source, name, parent);
}

void Common::SetMcFrame(stage::Node* clip, int frame) {
    if (auto* c = dynamic_cast<stage::Clip*>(clip)) c->showFrame(frame);
}

// Needs a `Point` stored earlier in the field "pos"; without one, or with another type there, the
// node stays where it is.
void Common::ResetPos(stage::Node* clip) {
    if (clip == nullptr) return;
    if (const auto* pos = clip->fields().find("pos"))
        if (const auto* p = std::get_if<stage::Point>(pos)) clip->setPosition(p->x, p->y);
}

void Common::creatFilter(stage::Node* clip) {
    if (clip == nullptr) return;
    stage::Glow glow;
    glow.color = 0xFF0000;
    glow.alpha = 1;
    glow.blurX = 20;
    glow.blurY = 20;
    glow.strength = 2;
    glow.quality = 1;
    glow.inner = false;
    glow.knockout = false;
    clip->setGlows({glow});
}

// Hands over an empty list, so it clears every glow of the node, not just the red one from
// `creatFilter`.
void Common::removFilter(stage::Node* clip) {
    if (clip != nullptr) clip->setGlows({});
}

void Common::SetColor(stage::Node* clip, std::uint32_t rgb) {
    if (clip != nullptr) clip->setTint(stage::Tint::tint(rgb, clip->tint()));
}

}  // namespace tally::Vemora
