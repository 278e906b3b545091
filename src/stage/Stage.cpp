#include "stage/Stage.h"

#include <algorithm>
#include <utility>

namespace tally::stage {

namespace {

constexpr double kTimeEpsilon = 1e-6;  // ms; absorbs rounding of summed frame durations

bool scopeClosed(const ScopePtr& s) {
    return s && !s->open();
}

// Nodes on stage below `root`, parents before children; `stack` is room
// to work in.
template <class Keep>
void collectOnStage(const Node& root, std::vector<const Node*>& stack, Keep keep) {
    stack.assign(1, &root);
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        const auto& kids = n->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            keep(*it);
            stack.push_back(it->get());
        }
    }
}

}  // namespace

Stage::Stage(double width, double height, double frameRate)
    : width_(width), height_(height), frameRate_(frameRate > 0 ? frameRate : 24) {
    stage_ = this;
    nextFrameMs_ = frameDurationMs();
}

Stage::~Stage() {
    // Nodes that outlive the stage must not point at it.
    for (const NodePtr& c : children()) c->setStageRecursive(nullptr);
}

void Stage::setFrameRate(double fps) {
    if (fps <= 0) return;
    frameRate_ = fps;
    nextFrameMs_ = nowMs_ + frameDurationMs();
}

// --- services -------------------------------------------------------------------

void Stage::requestFullScreen(bool on) {
    if (app_) app_->setFullScreen(on);
}

bool Stage::fullScreen() const {
    return app_ && app_->fullScreen();
}

void Stage::requestQuit() {
    if (app_) app_->quit();
}

// --- time ------------------------------------------------------------------------

void Stage::tick() {
    nowMs_ += frameDurationMs();
    nextFrameMs_ = nowMs_ + frameDurationMs();
    runFrame();
}

void Stage::advance(double ms) {
    if (!(ms > 0)) return;
    double end = nowMs_ + ms;
    while (nextFrameMs_ <= end + kTimeEpsilon) {
        nowMs_ = std::max(nowMs_, nextFrameMs_);
        nextFrameMs_ += frameDurationMs();
        runFrame();
    }
    nowMs_ = std::max(nowMs_, end);
}

const char* phaseName(FramePhase phase) {
    // In the order of FramePhase.
    static constexpr const char* kNames[] = {"idle",   "arrivals", "timelines", "frameTick", "frameActions",
                                             "timers", "tweens",   "deferred",  "pointer"};
    const auto i = static_cast<std::size_t>(phase);
    return i < std::size(kNames) ? kNames[i] : "idle";
}

void Stage::runFrame() {
    // A frame run from inside another (a nested tick) gives the phase it
    // interrupted back at its end.
    PhaseScope inFrame(*this, FramePhase::Arrivals);
    // 0. Clips that came on stage since the last frame run the action of
    //    the frame they arrived on before their timeline first moves (a
    //    frame 1 stop() holds them there).
    runDueActions();

    // 1. Timelines. Clips that arrive during this phase start next frame;
    //    clips taken off stage by an earlier one are skipped.
    //    The lists keep their room from frame to frame (a nested run, if
    //    any, starts with empty ones).
    phase_ = FramePhase::Timelines;
    std::vector<std::shared_ptr<Clip>> clips = std::exchange(frameClips_, {});
    clips.clear();
    collectOnStage(*this, walkStack_, [&](const NodePtr& n) {
        if (Clip* c = n->asClip()) clips.emplace_back(n, c);
    });
    for (const auto& clip : clips)
        if (clip->stage() == this && clip->advance()) noteFrameChanged(clip.get());
    clips.clear();
    frameClips_ = std::move(clips);

    // 2. frameTick listeners.
    phase_ = FramePhase::FrameTick;
    std::vector<NodePtr> listeners = std::exchange(frameListeners_, {});
    listeners.clear();
    collectOnStage(*this, walkStack_, [&](const NodePtr& n) {
        if (n->hasListener(events::kFrameTick)) listeners.push_back(n);
    });
    if (hasListener(events::kFrameTick)) {
        Event e(events::kFrameTick);
        notify(e);
    }
    for (const NodePtr& n : listeners) {
        if (n->stage() != this || scopeClosed(n->scope())) continue;
        Event e(events::kFrameTick);
        n->notify(e);
    }
    listeners.clear();
    frameListeners_ = std::move(listeners);

    // 3. Frame actions, including those of clips that came on stage since
    //    (their frame 1 action).
    phase_ = FramePhase::FrameActions;
    runDueActions();

    // 4. Timers, then tweens.
    phase_ = FramePhase::Timers;
    runTimers();
    phase_ = FramePhase::Tweens;
    runTweens();

    // 5. Deferred work posted before this phase.
    phase_ = FramePhase::Deferred;
    auto deferred = std::move(deferred_);
    deferred_.clear();
    for (auto& fn : deferred) fn();

    // Things may have moved under a still pointer.
    phase_ = FramePhase::Pointer;
    followDrag();
    updateHover();
    ++frames_;
}

// --- idle ------------------------------------------------------------------------

bool Stage::nextFrameHasWork() const {
    if (!changedClips_.empty() || !deferred_.empty() || !tweens_.empty() || !drag_.node.expired() ||
        hasListener(events::kFrameTick))
        return true;
    // The nodes on stage, stopping at the first one that the frame moves or
    // notifies (the same tests as phases 1 and 2 of runFrame).
    std::vector<const Node*> stack{this};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        for (const NodePtr& child : n->children()) {
            const Clip* clip = child->asClip();
            if (clip && clip->advances()) return true;
            if (child->hasListener(events::kFrameTick) && !scopeClosed(child->scope())) return true;
            if (!child->children().empty()) stack.push_back(child.get());
        }
    }
    return false;
}

std::optional<double> Stage::earliestTimer() const {
    std::optional<double> due;
    for (const auto& [id, t] : timers_)
        if (!due || t.due < *due) due = t.due;
    return due;
}

std::optional<double> Stage::msUntilWork() const {
    if (nextFrameHasWork()) return 0.0;
    const std::optional<double> due = earliestTimer();
    if (!due) return std::nullopt;
    return std::max(0.0, *due - nowMs_);
}

std::uint64_t Stage::skipIdle(std::uint64_t frames) {
    if (frames == 0 || nextFrameHasWork()) return 0;
    const std::optional<double> due = earliestTimer();
    std::uint64_t skipped = 0;
    // The same steps as tick(), so the clock reads as if the frames had run.
    for (; skipped < frames; ++skipped) {
        const double next = nowMs_ + frameDurationMs();
        if (due && *due <= next + kTimeEpsilon) break;
        nowMs_ = next;
        nextFrameMs_ = nowMs_ + frameDurationMs();
        ++frames_;
    }
    return skipped;
}

void Stage::runDueActions() {
    while (!changedClips_.empty()) {
        auto due = std::move(changedClips_);
        changedClips_.clear();
        for (const auto& weak : due)
            if (auto clip = weak.lock()) clip->runDueAction();
    }
}

void Stage::noteFrameChanged(Clip* clip) {
    if (auto keep = std::static_pointer_cast<Clip>(clip->weak_from_this().lock()))
        changedClips_.push_back(keep);
}

TimerId Stage::startTimer(double ms, std::function<void()> fn, ScopePtr owner) {
    TimerId id = nextTimer_++;
    timers_[id] = Timer{nowMs_ + std::max(0.0, ms), id, std::move(fn), std::move(owner)};
    return id;
}

void Stage::cancelTimer(TimerId id) {
    timers_.erase(id);
}

bool Stage::timerPending(TimerId id) const {
    return timers_.count(id) != 0;
}

void Stage::runTimers() {
    // Only timers that exist now and are due: one started by a handler waits
    // for a later frame even when it is due at once.
    std::vector<std::pair<double, TimerId>> due;
    for (const auto& [id, t] : timers_)
        if (t.due <= nowMs_ + kTimeEpsilon) due.emplace_back(t.due, id);
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        auto it = timers_.find(id);
        if (it == timers_.end()) continue;  // cancelled by an earlier handler
        Timer t = std::move(it->second);
        timers_.erase(it);
        if (scopeClosed(t.owner) || !t.fn) continue;
        t.fn();
    }
}

void Stage::post(std::function<void()> fn) {
    if (fn) deferred_.push_back(std::move(fn));
}

TweenId Stage::startTween(TweenSettings tween, ScopePtr owner) {
    TweenId id = nextTween_++;
    double from = tween.get ? tween.get() : 0;
    if (!tween.ease) tween.ease = easing::linear;
    tweens_[id] = ActiveTween{std::move(tween), nowMs_, from, true, std::move(owner)};
    return id;
}

void Stage::cancelTween(TweenId id) {
    tweens_.erase(id);
}

void Stage::runTweens() {
    std::vector<TweenId> ids;
    ids.reserve(tweens_.size());
    for (const auto& [id, t] : tweens_) ids.push_back(id);
    for (TweenId id : ids) {
        auto it = tweens_.find(id);
        if (it == tweens_.end()) continue;
        ActiveTween& t = it->second;
        if (scopeClosed(t.owner)) {
            tweens_.erase(it);
            continue;
        }
        double elapsed = nowMs_ - t.start;
        if (elapsed + kTimeEpsilon >= t.tween.durationMs) {
            TweenSettings tween = std::move(t.tween);
            tweens_.erase(it);
            if (tween.set) tween.set(tween.to);
            if (tween.onComplete) tween.onComplete();
            continue;
        }
        double value = t.tween.ease(elapsed, t.from, t.tween.to - t.from, t.tween.durationMs);
        auto set = t.tween.set;  // the setter may cancel this tween
        if (set) set(value);
    }
}

double Stage::random() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
}

void Stage::seedRandom(std::uint64_t seed) {
    rng_.seed(seed);
}

}  // namespace tally::stage
