/*
 * Plays sounds as timers on the stage's clock. start() makes a channel, lists it in playing_ and
 * sets a timer for its length; the channel leaves the list when the timer fires, when it is
 * stopped, or when stopAll empties the list. Channels can outlive the system, so they check a weak
 * token before they use their pointer back to it.
 */
#include "automation/HeadlessSound.h"

#include <algorithm>

namespace tally::automation {

class HeadlessSoundSystem::Channel : public stage::SoundChannel,
                                     public std::enable_shared_from_this<HeadlessSoundSystem::Channel> {
public:
    Channel(HeadlessSoundSystem& system, std::string label)
        : system_(&system), alive_(system.alive_), label_(std::move(label)) {}

    void stop() override {
        if (finish()) system_->out_("sound stop " + label_);
    }
    bool playing() const override { return playing_; }

    void begin(std::optional<stage::TimerId> timer) {
        playing_ = true;
        timer_ = timer;
    }
    // Stops without a line of its own (a global stop).
    void stopSilently() { finish(); }
    // Leaves the timer and the list alone: the system's destructor is looping over that list, and
    // erasing from it would break the loop.
    void abandon() {
        playing_ = false;
        timer_.reset();
    }
    // The length has passed on the clock.
    void ended() {
        if (!playing_ || alive_.expired()) return;
        playing_ = false;
        timer_.reset();
        // forget() drops the list's reference, which may be the last; this one keeps the channel
        // alive until the handler returns.
        auto keep = shared_from_this();
        system_->forget(this);
        // Printed before the handler runs, so a sound the handler starts has its line after this
        // one.
        system_->out_("sound end " + label_);
        if (onEnd) {
            auto fn = onEnd;  // the handler may replace or clear onEnd
            fn();
        }
    }

private:
    // True when the channel was playing (and is now stopped).
    bool finish() {
        // A second stop, or a stop after the end, returns false and so prints nothing.
        if (!playing_ || alive_.expired()) return false;
        playing_ = false;
        if (timer_) system_->stage_.cancelTimer(*timer_);
        timer_.reset();
        system_->forget(this);
        return true;
    }

    HeadlessSoundSystem* system_;
    // Only its expiry matters, not the bool: it expires with the system, after which system_ must
    // not be used.
    std::weak_ptr<bool> alive_;
    std::string label_;
    bool playing_ = false;
    std::optional<stage::TimerId> timer_;
};

HeadlessSoundSystem::HeadlessSoundSystem(stage::Stage& stage, LineSink out, FileLength fileLength,
                                         EmbeddedLength embeddedLength)
    : stage_(stage),
      out_(std::move(out)),
      fileLength_(std::move(fileLength)),
      embeddedLength_(std::move(embeddedLength)),
      alive_(std::make_shared<bool>(true)) {}

HeadlessSoundSystem::~HeadlessSoundSystem() {
    // Channels that the program still holds go quiet; nothing reaches the
    // stage, which may be gone already.
    for (auto& channel : playing_) channel->abandon();
}

void HeadlessSoundSystem::forget(const Channel* channel) {
    std::erase_if(playing_, [channel](const auto& c) { return c.get() == channel; });
}

stage::SoundChannelPtr HeadlessSoundSystem::playFile(const std::string& path, const stage::ScopePtr& owner) {
    return start(path, fileLength_ ? fileLength_(path) : std::nullopt, owner);
}

stage::SoundChannelPtr HeadlessSoundSystem::playEmbedded(const stage::SoundRef& sound,
                                                         const stage::ScopePtr& owner) {
    return start(sound.id, embeddedLength_ ? embeddedLength_(sound) : std::nullopt, owner);
}

stage::SoundChannelPtr HeadlessSoundSystem::start(const std::string& label, std::optional<double> lengthMs,
                                                  const stage::ScopePtr& owner) {
    // Callers get a channel even when nothing plays; playing() is then false and onEnd is never
    // called.
    auto channel = std::make_shared<Channel>(*this, label);
    // A closed module makes no sound at all.
    if (owner && !owner->open()) return channel;
    if (!lengthMs) {
        out_("sound missing " + label);
        return channel;
    }
    playing_.push_back(channel);
    out_("sound play " + label);
    std::weak_ptr<Channel> weak = channel;
    // A negative length counts as 0. The timer holds the channel weakly and does not prolong its
    // life.
    channel->begin(stage_.startTimer(std::max(0.0, *lengthMs), [weak] {
        if (auto c = weak.lock()) c->ended();
    }));
    if (owner)
        owner->onClose([weak] {
            if (auto c = weak.lock()) c->stop();
        });
    return channel;
}

void HeadlessSoundSystem::stopAll() {
    out_("sound stopall");
    // Each stopSilently() calls forget(), which erases from playing_, so the loop runs over a list
    // moved out of it.
    auto playing = std::move(playing_);
    playing_.clear();
    for (auto& channel : playing) channel->stopSilently();
}

}  // namespace tally::automation
