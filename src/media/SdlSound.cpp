#include "media/SdlSound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

#include "media/Mp3Duration.h"
#include "module/EmbeddedSounds.h"

namespace tally::media {
namespace {

// The mixer's finish callback runs on the audio thread (or inside a halt
// call): it only queues the mixer channel for the main thread.
std::mutex finishedMutex;
std::vector<int> finishedChannels;
std::atomic<std::uint32_t> wakeEvent{0};

void onChannelFinished(int channel) {
    {
        std::lock_guard<std::mutex> lock(finishedMutex);
        finishedChannels.push_back(channel);
    }
    if (const std::uint32_t type = wakeEvent.load()) {
        // Wakes a host that waits for events, so the end is delivered soon.
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
}

std::vector<int> takeFinished() {
    std::lock_guard<std::mutex> lock(finishedMutex);
    std::vector<int> out;
    out.swap(finishedChannels);
    return out;
}

double steadyMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void sayNoDeviceOnce() {
    static std::once_flag said;
    std::call_once(said, [] { std::fprintf(stderr, "tally: no sound device, running silently\n"); });
}

constexpr int kMixChannels = 32;

// After this long without a sound the device is closed, so that SDL's audio
// thread (awake at the buffer rate even with nothing to play) stops; the
// next sound opens it again (docs/host.md, Sound).
constexpr double kCloseAfterQuietMs = 4000;

}  // namespace

class SdlChannel : public stage::SoundChannel {
public:
    void stop() override;
    bool playing() const override { return playing_; }

    std::weak_ptr<SdlSound::State> state;
    std::uint64_t id = 0;
    bool playing_ = false;
    bool stopped = false;
};

struct SdlSound::State {
    struct Active {
        std::shared_ptr<SdlChannel> channel;
        Mix_Chunk* chunk = nullptr;
        int mixChannel = -1;  // -1: silent, ends on the clock at `endAt`
        double endAt = 0;
    };

    std::function<double()> clock;
    bool device = false;  // a device could be opened: sounds are heard
    bool open = false;    // the device is open now
    double quietSince = 0;
    std::map<std::uint64_t, Active> active;
    std::map<int, std::uint64_t> byMixChannel;
    std::vector<std::shared_ptr<SdlChannel>> ended;  // waiting for pollEnds
    std::uint64_t nextId = 1;

    bool openDevice() {
        if (open) return true;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) return false;
        open = true;
        quietSince = clock();
        Mix_AllocateChannels(kMixChannels);
        Mix_ChannelFinished(onChannelFinished);
        return true;
    }

    void closeDevice() {
        if (!open) return;
        Mix_ChannelFinished(nullptr);
        Mix_CloseAudio();
        open = false;
    }

    bool deviceSounding() const {
        for (const auto& [id, a] : active)
            if (a.mixChannel >= 0) return true;
        return false;
    }

    void release(Active& a) {
        if (a.mixChannel >= 0) {
            byMixChannel.erase(a.mixChannel);
            Mix_HaltChannel(a.mixChannel);
        }
        if (a.chunk) Mix_FreeChunk(a.chunk);
        a.chunk = nullptr;
        a.channel->playing_ = false;
    }

    void stop(std::uint64_t id) {
        auto it = active.find(id);
        if (it == active.end()) return;
        Active a = it->second;
        active.erase(it);
        release(a);
    }

    void stopAll() {
        for (auto& e : ended) e->stopped = true;
        ended.clear();
        std::map<std::uint64_t, Active> all;
        all.swap(active);
        for (auto& [id, a] : all) {
            a.channel->stopped = true;
            release(a);
        }
        byMixChannel.clear();
    }

    // Moves every sound that has ended (mixer or clock) to `ended`.
    void collect() {
        for (int mix : takeFinished()) {
            auto it = byMixChannel.find(mix);
            if (it == byMixChannel.end()) continue;  // stopped, not ended
            auto a = active.find(it->second);
            byMixChannel.erase(it);
            if (a == active.end()) continue;
            a->second.mixChannel = -1;  // already finished: no halt
            Active done = a->second;
            active.erase(a);
            release(done);
            ended.push_back(done.channel);
        }
        const double now = clock();
        std::vector<std::pair<double, std::uint64_t>> due;
        for (const auto& [id, a] : active)
            if (a.mixChannel < 0 && a.endAt <= now) due.emplace_back(a.endAt, id);
        std::sort(due.begin(), due.end());
        for (const auto& [at, id] : due) {
            auto a = active.find(id);
            Active done = a->second;
            active.erase(a);
            release(done);
            ended.push_back(done.channel);
        }
    }
};

void SdlChannel::stop() {
    stopped = true;
    playing_ = false;
    if (auto s = state.lock()) s->stop(id);
}

namespace {

// ALSA's library prints its own error lines ("ALSA lib pcm.c: ... Unknown
// PCM default") on a machine without a sound card; the one line of
// sayNoDeviceOnce says it all. The library is looked up at run time, as
// SDL itself loads it, so nothing links it and a machine without it is fine.
extern "C" void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsaErrors() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(quietAlsaError);
    // Kept open: SDL uses the same library for as long as the program runs.
}

}  // namespace

SdlSound::SdlSound(std::filesystem::path contentRoot, SdlSoundOptions options)
    : root_(std::move(contentRoot)), state_(std::make_shared<State>()) {
    state_->clock = options.clock ? std::move(options.clock) : std::function<double()>(steadyMs);
    takeFinished();
    if (options.silent) return;
    silenceAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        Mix_Init(MIX_INIT_MP3);
        if (state_->openDevice()) {
            state_->device = true;
            if (SDL_WasInit(SDL_INIT_EVENTS) && wakeEvent.load() == 0) {
                const std::uint32_t type = SDL_RegisterEvents(1);
                if (type != std::uint32_t(-1)) wakeEvent.store(type);
            }
        } else {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!state_->device) sayNoDeviceOnce();
}

SdlSound::~SdlSound() {
    state_->stopAll();
    if (state_->device) {
        state_->closeDevice();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    takeFinished();
}

bool SdlSound::audible() const {
    return state_->device;
}

bool SdlSound::deviceOpen() const {
    return state_->open;
}

stage::SoundChannelPtr SdlSound::playFile(const std::string& path, const stage::ScopePtr& owner) {
    const std::filesystem::path p(path);
    return play(readFileBytes(p.is_absolute() ? p : root_ / p), owner);
}

stage::SoundChannelPtr SdlSound::playEmbedded(const stage::SoundRef& sound, const stage::ScopePtr& owner) {
    const module::SoundDef* def = module::findEmbeddedSound(sound.id);
    if (!def) return play(std::nullopt, owner);
    return play(def->mp3, owner);
}

stage::SoundChannelPtr SdlSound::play(std::optional<std::vector<std::uint8_t>> bytes,
                                      const stage::ScopePtr& owner) {
    auto channel = std::make_shared<SdlChannel>();
    channel->state = state_;
    // A missing or unreadable sound plays nothing and never ends.
    if (!bytes || bytes->empty() || (owner && !owner->open())) return channel;
    State& s = *state_;
    // Ends queued so far belong to the mixer channels' earlier sounds.
    s.collect();
    channel->id = s.nextId++;

    State::Active a;
    a.channel = channel;
    if (s.device && s.openDevice()) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
        a.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (a.chunk) {
            a.mixChannel = Mix_PlayChannel(-1, a.chunk, 0);
            if (a.mixChannel < 0) {
                Mix_FreeChunk(a.chunk);
                a.chunk = nullptr;
            }
        }
    }
    if (a.mixChannel < 0) {
        const auto duration = mp3DurationMs(*bytes);
        if (!duration) return channel;
        a.endAt = s.clock() + *duration;
    } else {
        s.byMixChannel[a.mixChannel] = channel->id;
    }
    s.active[channel->id] = a;
    channel->playing_ = true;
    if (owner) {
        owner->onClose([weak = std::weak_ptr<SdlChannel>(channel)] {
            if (auto c = weak.lock()) c->stop();
        });
    }
    return channel;
}

void SdlSound::stopAll() {
    state_->stopAll();
}

void SdlSound::pollEnds() {
    State& s = *state_;
    s.collect();
    if (s.open) {
        const double now = s.clock();
        if (s.deviceSounding())
            s.quietSince = now;
        else if (now - s.quietSince >= kCloseAfterQuietMs)
            s.closeDevice();
    }
    std::vector<std::shared_ptr<SdlChannel>> ended;
    ended.swap(state_->ended);
    for (const auto& c : ended) {
        if (c->stopped || !c->onEnd) continue;
        // A copy: the handler may replace or clear the channel's handler.
        const auto onEnd = c->onEnd;
        onEnd();
    }
}

std::optional<double> SdlSound::msUntilNextWake() const {
    std::optional<double> next;
    const double now = state_->clock();
    if (state_->open && !state_->deviceSounding())
        next = std::max(0.0, state_->quietSince + kCloseAfterQuietMs - now);
    for (const auto& [id, a] : state_->active) {
        if (a.mixChannel >= 0) continue;
        const double wait = std::max(0.0, a.endAt - now);
        if (!next || wait < *next) next = wait;
    }
    return next;
}

}  // namespace tally::media
