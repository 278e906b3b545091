// What the runtime needs from whoever hosts it: the application host
// (full screen, quit), the sound system and the debug log. The headless host
// and the SDL host implement these; tests may install fakes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "stage/Scope.h"
#include "stage/Timeline.h"

namespace tally::stage {

class AppHost {
public:
    virtual ~AppHost() = default;
    virtual void setFullScreen(bool on) = 0;
    virtual bool fullScreen() const = 0;
    virtual void quit() = 0;
    // Kiosk mode (schools): the course shows no way out of itself; only
    // the keyboard's quit key ends it.
    virtual bool kiosk() const { return false; }
};

// One playback. `stop` never reports an end; a sound that plays to its end
// calls `onEnd` once, on the main thread, in turn with everything else.
class SoundChannel {
public:
    virtual ~SoundChannel() = default;
    virtual void stop() = 0;
    virtual bool playing() const = 0;
    std::function<void()> onEnd;
};
using SoundChannelPtr = std::shared_ptr<SoundChannel>;

class SoundSystem {
public:
    virtual ~SoundSystem() = default;
    // Plays a sound file named by a path (relative names resolve against
    // the content root). A missing or unreadable file plays nothing: the
    // channel is returned, never plays and never ends.
    virtual SoundChannelPtr playFile(const std::string& path, const ScopePtr& owner) = 0;
    // Plays a sound embedded in a module (the id comes from its SoundRef).
    virtual SoundChannelPtr playEmbedded(const SoundRef& sound, const ScopePtr& owner) = 0;
    // Stops every playing sound.
    virtual void stopAll() = 0;
};

// The debug log: never shown to the user. Lines go to the sink of the
// runtime in use (stage/Runtime.h); with none installed they go nowhere.
namespace debuglog {
// Returns the sink it replaces.
std::function<void(std::string_view)> setSink(std::function<void(std::string_view)> sink);
void write(std::string_view line);
}  // namespace debuglog

}  // namespace tally::stage
