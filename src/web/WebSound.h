// The sound system of the browser: the page's script fetches each sound,
// lets the browser decode the MP3 and plays it with Web Audio. A sound that
// plays to its end reports it on the main thread at the next frame, in turn
// with everything else. Until the page may play sound (the first press),
// a sound stays silent and still ends after its decoded length, so nothing
// that waits for a sound end waits for ever; one that cannot be fetched or
// decoded never plays and never ends.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "stage/Services.h"

namespace tally::web {

class WebSound : public stage::SoundSystem {
public:
    WebSound();
    ~WebSound() override;
    WebSound(const WebSound&) = delete;
    WebSound& operator=(const WebSound&) = delete;

    stage::SoundChannelPtr playFile(const std::string& path, const stage::ScopePtr& owner) override;
    stage::SoundChannelPtr playEmbedded(const stage::SoundRef& sound, const stage::ScopePtr& owner) override;
    void stopAll() override;

    // From the page: the channel played to its end, or could not play.
    void ended(int channel);
    void failed(int channel);
    // Runs the end handlers of the sounds that ended since the last call.
    void pollEnds();

    class Channel;

private:
    stage::SoundChannelPtr start(const std::string& url, const std::vector<std::uint8_t>* mp3,
                                 const stage::ScopePtr& owner);

    std::map<int, std::shared_ptr<Channel>> playing_;
    std::vector<int> ended_;
    int next_ = 1;
};

}  // namespace tally::web
