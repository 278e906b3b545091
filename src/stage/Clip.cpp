/*
 * Moves a clip along its timeline and keeps its children, sounds and frame actions in step with
 * the current frame. Frame changes pass through arriveAt: a tick comes by advance() and leaves the
 * action due for a later runDueAction(), while a jump from code comes by goTo() and runs it at
 * once. syncChildren matches placements to living children by key, through placed_. Adding or
 * removing a child can run handlers that move this same clip, so the frame is compared again after
 * such calls.
 */
#include "stage/Clip.h"

#include <algorithm>

#include "stage/Stage.h"

namespace tally::stage {

namespace {

// All clips without a timeline share this one, which is possible because it is const.
std::shared_ptr<const Timeline> emptyTimeline() {
    static const auto empty = std::make_shared<const Timeline>(Timeline{{Frame{}}, {}});
    return empty;
}

const Placement* findKey(const Frame* frame, std::uint32_t key) {
    if (!frame) return nullptr;
    for (const Placement& p : frame->placements)
        if (p.key == key) return &p;
    return nullptr;
}

}  // namespace

// The empty frame places nothing, so the clip counts as built from the start.
Clip::Clip() : timeline_(emptyTimeline()) {
    built_ = true;
}

Clip::Clip(std::shared_ptr<const Timeline> timeline)
    : timeline_(timeline ? std::move(timeline) : emptyTimeline()) {
    buildFirstFrame();
}

void Clip::buildFirstFrame() {
    if (built_) return;
    // Set before the children are made, so a call arriving meanwhile does not build them twice.
    built_ = true;
    syncChildren(0, 1);
}

// Never below 1, even for a timeline without frames, so the range 1 to frameCount() used by
// clampFrame is valid.
int Clip::frameCount() const {
    return std::max<int>(1, static_cast<int>(timeline_->frames.size()));
}

std::string Clip::label() const {
    return timeline_->labelAt(frame_);
}

std::string Clip::labelHere() const {
    for (const auto& [label, frame] : timeline_->labels)
        if (frame == frame_) return label;
    return {};
}

const Frame* Clip::frameData(int frame) const {
    if (frame < 1 || frame > static_cast<int>(timeline_->frames.size())) return nullptr;
    return &timeline_->frames[static_cast<std::size_t>(frame - 1)];
}

int Clip::clampFrame(int f) const {
    return std::clamp(f, 1, frameCount());
}

bool Clip::scopeOpen() const {
    auto s = scope();
    return !s || s->open();
}

void Clip::play() {
    playing_ = true;
}
void Clip::stop() {
    playing_ = false;
}

void Clip::playFrom(int frame) {
    // Set before the jump, because the frame's stop mark or action may stop the clip again and
    // must have the last word.
    playing_ = true;
    goTo(frame);
}

void Clip::showFrame(int frame) {
    playing_ = false;
    goTo(frame);
}

void Clip::playFrom(const std::string& label) {
    if (auto f = timeline_->frameOfLabel(label)) playFrom(*f);
}

void Clip::showFrame(const std::string& label) {
    if (auto f = timeline_->frameOfLabel(label)) showFrame(*f);
}

void Clip::step() {
    if (frame_ < frameCount())
        showFrame(frame_ + 1);
    else
        stop();
}

void Clip::stepBack() {
    if (frame_ > 1)
        showFrame(frame_ - 1);
    else
        stop();
}

// With 10 frames, 50 leads to frame 10 and 0 to frame 1. A jump to the current frame does not run
// its action again.
void Clip::goTo(int frame) {
    frame = clampFrame(frame);
    if (frame != frame_) arriveAt(frame, true);
}

void Clip::setFrameAction(int frame, std::function<void()> action) {
    if (action)
        actions_[frame] = std::move(action);
    else
        actions_.erase(frame);
}

bool Clip::advances() const {
    return playing_ && frameCount() > 1 && scopeOpen();
}

bool Clip::advance() {
    if (!advances()) return false;
    // Playing wraps from the last frame to 1, unlike step(), which stops there.
    arriveAt(frame_ >= frameCount() ? 1 : frame_ + 1, false);
    return true;
}

void Clip::runDueAction() {
    if (!actionDue_) return;
    // Cleared before anything runs, so the action is not repeated for this arrival. If the scope
    // is closed, the action is dropped, not put off.
    actionDue_ = false;
    if (!scopeOpen()) return;
    // The stop mark comes first, so the action may still play() on.
    if (const Frame* f = frameData(frame_); f && f->stop) playing_ = false;
    auto it = actions_.find(frame_);
    if (it == actions_.end()) return;
    auto action = it->second;  // the action may replace itself
    action();
}

void Clip::arriveAt(int frame, bool fromCode) {
    int from = frame_;
    // Must be set before syncChildren, which compares it with its target to notice that a handler
    // moved the clip.
    frame_ = frame;
    actionDue_ = true;
    firstSoundsDue_ = false;
    syncChildren(from, frame);
    if (stage()) playFrameSounds();
    if (fromCode) runDueAction();
}

void Clip::playFrameSounds() {
    SoundSystem* sounds = stage() ? stage()->soundSystem() : nullptr;
    const Frame* f = frameData(frame_);
    if (!sounds || !f || f->sounds.empty() || !scopeOpen()) return;
    ScopePtr owner = scope();
    for (const SoundRef& ref : f->sounds) sounds->playEmbedded(ref, owner);
}

void Clip::onStageChanged(Stage* old, Stage* now) {
    // Only going from no stage to a stage counts.
    if (!now || old) return;
    if (firstSoundsDue_ && frame_ == 1) {
        firstSoundsDue_ = false;
        playFrameSounds();
    }
    firstSoundsDue_ = false;
    // actionDue_ starts true, so the action of frame 1 is announced too when the clip first gets a
    // stage.
    if (actionDue_) now->noteFrameChanged(this);
}

// If frame 1 has keys 1 and 2 and frame 2 has keys 2 and 3, going from 1 to 2 removes child 1,
// keeps and updates child 2, and creates child 3.
void Clip::syncChildren(int from, int to) {
    const Frame* next = frameData(to);
    const Frame* prev = frameData(from);

    // Children whose placement ends leave first. The table is settled before
    // any removal runs handlers, so a handler that moves this clip's frame
    // sees a consistent table.
    std::vector<NodePtr> leaving;
    for (auto it = placed_.begin(); it != placed_.end();) {
        NodePtr node = it->second.lock();
        if (node && findKey(next, it->first)) {
            ++it;
            continue;
        }
        // A child that code moved to another parent is forgotten here but not removed from there.
        if (node && node->parent() == this) leaving.push_back(std::move(node));
        it = placed_.erase(it);
    }
    // The parent is tested again, since a handler of an earlier removal may have moved this node.
    for (const NodePtr& node : leaving)
        if (node->parent() == this) removeChild(node.get());
    // If a handler moved the clip, the nested call has already placed the children of the newer
    // frame.
    if (!next || frame_ != to) return;

    const auto& placements = next->placements;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const Placement& pl = placements[i];
        auto found = placed_.find(pl.key);
        NodePtr node = found != placed_.end() ? found->second.lock() : nullptr;
        if (node) {
            // Staying child: the timeline moves it unless code took it over.
            if (node->parent() != this) continue;
            if (!node->transformLockedByCode()) node->setTransformFromTimeline(pl.matrix);
            const Placement* was = findKey(prev, pl.key);
            // Tint and visibility are set only when the timeline's value changes between the two
            // frames, so what code set meanwhile survives equal values.
            if (!was || was->color != pl.color) node->setTint(pl.color.value_or(Tint{}));
            if (!was || was->visible != pl.visible) node->setVisible(pl.visible);
            continue;
        }
        if (!pl.factory) continue;
        node = pl.factory->instantiate();
        if (!node) continue;
        if (!pl.name.empty()) node->setName(pl.name);
        node->setTransformFromTimeline(pl.matrix);
        if (pl.color) node->setTint(*pl.color);
        node->setVisible(pl.visible);
        // Recorded before insertChild, so that a nested sync started by a handler finds this child
        // under its key.
        placed_[pl.key] = node;

        // Stack it above the timeline child placed below it, or under the one
        // placed above it; children added by code stay on top.
        int index = 0;
        bool placedIt = false;
        // Walks down from i - 1 to 0. With A at index 0 and C already there, a new B placed
        // between them finds A and gets index 1.
        for (std::size_t j = i; j-- > 0 && !placedIt;) {
            auto below = placed_.find(placements[j].key);
            NodePtr n = below != placed_.end() ? below->second.lock() : nullptr;
            if (n && n->parent() == this) {
                index = indexOf(n.get()) + 1;
                placedIt = true;
            }
        }
        // Reached only when nothing below was found: the new child takes the index of the nearest
        // one above, which moves up. With neither, it goes to 0.
        for (std::size_t j = i + 1; j < placements.size() && !placedIt; ++j) {
            auto above = placed_.find(placements[j].key);
            NodePtr n = above != placed_.end() ? above->second.lock() : nullptr;
            if (n && n->parent() == this) {
                index = indexOf(n.get());
                placedIt = true;
            }
        }
        insertChild(node, index);
        if (frame_ != to) return;  // a handler moved the frame on
    }
}

}  // namespace tally::stage
