// The sound system of the SDL host: MP3 through SDL2_mixer.
//
// A sound that plays to its end reports it on the main thread: the mixer's
// finish callback (on the audio thread) only queues the channel, and the
// host calls `pollEnds` at every loop iteration, which runs the `onEnd`
// handlers in turn with everything else. Without a sound device the system
// runs silently, and every sound still "ends" after its decoded length on
// the clock, so nothing that waits for a sound end waits for ever. A device
// left quiet for a few seconds is closed, so an idle program has no audio
// thread waking it; the next sound opens it again.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "stage/Services.h"

namespace tally::media {

struct SdlSoundOptions {
    // Milliseconds, for the ends of silent sounds; a steady clock when empty.
    std::function<double()> clock;
    // Never opens a device (tests, and hosts that want silence).
    bool silent = false;
};

class SdlSound : public stage::SoundSystem {
public:
    explicit SdlSound(std::filesystem::path contentRoot, SdlSoundOptions options = {});
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    stage::SoundChannelPtr playFile(const std::string& path, const stage::ScopePtr& owner) override;
    stage::SoundChannelPtr playEmbedded(const stage::SoundRef& sound, const stage::ScopePtr& owner) override;
    void stopAll() override;

    // Runs the end handlers of the sounds that have ended since the last call.
    void pollEnds();
    // Whether sounds are heard (a device could be opened).
    bool audible() const;
    // Whether the device is open now: it closes after a few seconds without
    // a sound and opens again for the next one.
    bool deviceOpen() const;
    // Milliseconds until pollEnds has work: the next silent sound's end, or
    // the device's close after the quiet (for the host's wait).
    std::optional<double> msUntilNextWake() const;

    struct State;

private:
    stage::SoundChannelPtr play(std::optional<std::vector<std::uint8_t>> bytes, const stage::ScopePtr& owner);

    std::filesystem::path root_;
    std::shared_ptr<State> state_;
};

}  // namespace tally::media
