// The sound system of headless runs: nothing is heard; every sound event is
// printed as one automation line, and a sound lasts its real decoded length
// on the stage's virtual clock.
//
//   sound play PATH     a sound starts (PATH as the program formed it; for a
//                       sound embedded in a module its id, "MODULE#NAME")
//   sound end PATH      it played to its end: its length passed on the clock
//   sound stop PATH     a playing sound was stopped, or its module closed
//   sound stopall       every sound was stopped at once; the sounds that were
//                       playing stop without lines of their own
//   sound missing PATH  the file is missing or cannot be decoded: nothing
//                       plays and the sound never ends
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stage/Services.h"
#include "stage/Stage.h"

namespace tally::automation {

class HeadlessSoundSystem : public stage::SoundSystem {
public:
    // Length in ms of a sound, or nullopt when it is missing or undecodable.
    using FileLength = std::function<std::optional<double>(const std::string& path)>;
    using EmbeddedLength = std::function<std::optional<double>(const stage::SoundRef& sound)>;
    using LineSink = std::function<void(std::string_view)>;

    HeadlessSoundSystem(stage::Stage& stage, LineSink out, FileLength fileLength,
                        EmbeddedLength embeddedLength);
    ~HeadlessSoundSystem() override;

    stage::SoundChannelPtr playFile(const std::string& path, const stage::ScopePtr& owner) override;
    stage::SoundChannelPtr playEmbedded(const stage::SoundRef& sound, const stage::ScopePtr& owner) override;
    void stopAll() override;

    class Channel;

private:
    stage::SoundChannelPtr start(const std::string& label, std::optional<double> lengthMs,
                                 const stage::ScopePtr& owner);

    stage::Stage& stage_;
    LineSink out_;
    FileLength fileLength_;
    EmbeddedLength embeddedLength_;
    void forget(const Channel* channel);

    std::vector<std::shared_ptr<Channel>> playing_;  // kept alive until they end or stop
    std::shared_ptr<bool> alive_;                    // the channels' timers check it
};

}  // namespace tally::automation
