/*
 * Hands sounds to the page under integer ids and tracks the playing ones in a map from id to
 * channel. Stopping, failing and ending each take the channel out of that map, but only an end
 * runs its `onEnd`. Ends are queued by `ended` and handled in `pollEnds`, so handlers run at a
 * point the host chooses.
 */
#include "web/WebSound.h"

#include "module/EmbeddedSounds.h"
#include "module/Loader.h"
#include "web/JsBridge.h"

namespace tally::web {

// A caller may keep its channel longer than the sound system lives, so the system's destructor
// clears `system_`, and `stop` checks it before touching the map.
class WebSound::Channel : public stage::SoundChannel {
public:
    Channel(WebSound& system, int id) : system_(&system), id_(id) {}
    void stop() override {
        if (!playing_) return;
        // Clearing the flag first makes a second `stop` do nothing.
        playing_ = false;
        js::stopSound(id_);
        if (system_) system_->playing_.erase(id_);
    }
    bool playing() const override { return playing_; }

    WebSound* system_;
    int id_;
    bool playing_ = true;
};

WebSound::WebSound() = default;

WebSound::~WebSound() {
    for (auto& [id, channel] : playing_) {
        js::stopSound(id);
        channel->playing_ = false;
        channel->system_ = nullptr;
    }
}

namespace {

// The address of a content file for the page: names resolve as the native
// program resolves them, from the started module's folder.
std::string urlOf(const std::string& path) {
    const auto& env = module::ModuleEnvironment::current();
    std::string full = env.resolve(path).generic_string();
    const std::string root = env.contentRoot.generic_string();
    // Strips the root only as a prefix: with root "/content", "/content/Volume6/a.mp3" becomes
    // "/Volume6/a.mp3", then loses its slash and gives "content/Volume6/a.mp3".
    if (!root.empty() && full.rfind(root, 0) == 0) full = full.substr(root.size());
    while (!full.empty() && full.front() == '/') full.erase(0, 1);
    return "content/" + full;
}

}  // namespace

stage::SoundChannelPtr WebSound::playFile(const std::string& path, const stage::ScopePtr& owner) {
    return start(urlOf(path), nullptr, owner);
}

stage::SoundChannelPtr WebSound::playEmbedded(const stage::SoundRef& sound, const stage::ScopePtr& owner) {
    const module::SoundDef* def = module::findEmbeddedSound(sound.id);
    static const std::vector<std::uint8_t> none;
    // An unknown sound passes the empty vector, not null, because null tells `start` to play from
    // the address.
    return start(sound.id, def ? &def->mp3 : &none, owner);
}

stage::SoundChannelPtr WebSound::start(const std::string& url, const std::vector<std::uint8_t>* mp3,
                                       const stage::ScopePtr& owner) {
    const int id = next_++;
    auto channel = std::make_shared<Channel>(*this, id);
    // A closed module makes no sound at all; embedded data that is missing plays nothing.
    if ((owner && !owner->open()) || (mp3 && mp3->empty())) {
        channel->playing_ = false;
        return channel;
    }
    playing_[id] = channel;
    js::playSound(id, mp3 ? "" : url, mp3 ? mp3->data() : nullptr, mp3 ? mp3->size() : 0);
    // The scope's handler holds the channel weakly, so a long-lived scope does not keep finished
    // channels alive.
    std::weak_ptr<Channel> weak = channel;
    if (owner)
        owner->onClose([weak] {
            if (auto c = weak.lock()) c->stop();
        });
    return channel;
}

void WebSound::stopAll() {
    // Walks a moved-out map and marks the channels directly; calling their `stop` would erase from
    // the map one by one. An end already queued for one of these ids finds no entry later and is
    // ignored.
    auto playing = std::move(playing_);
    playing_.clear();
    for (auto& [id, channel] : playing) {
        js::stopSound(id);
        channel->playing_ = false;
    }
}

void WebSound::ended(int channel) {
    ended_.push_back(channel);
}

void WebSound::failed(int channel) {
    auto it = playing_.find(channel);
    if (it == playing_.end()) return;
    it->second->playing_ = false;
    playing_.erase(it);
}

void WebSound::pollEnds() {
    // The queue is taken over first, so an end reported while a handler runs waits for the next
    // call and cannot disturb this loop.
    auto ended = std::move(ended_);
    ended_.clear();
    for (int id : ended) {
        auto it = playing_.find(id);
        if (it == playing_.end()) continue;  // stopped since
        // This copy keeps the channel alive once the map lets go of it. Entry and flag are cleared
        // before the handler, which may start or stop sounds itself.
        auto channel = it->second;
        playing_.erase(it);
        channel->playing_ = false;
        if (channel->onEnd) {
            auto fn = channel->onEnd;  // the handler may replace or clear onEnd
            fn();
        }
    }
}

}  // namespace tally::web
