// Buttons that play a sound each (`Click_PlaySd`): button i plays
// `<soundStem><i + 1>` of the activity. No check.
#pragma once

#include "Codes/activities/steps/StepKit.h"
#include "Vemora/Games/Click_PlaySd.h"

namespace tally::Codes {

struct PlaySound {
    using Template = Vemora::Games::Click_PlaySd;
    int count = 0;
    std::string soundStem;
    std::string buttons = "btn";
};

inline void setUpStep(Vemora::Games::Click_PlaySd& g, const PlaySound& s, stage::Node& c) {
    g.Init(s.buttons, s.count, s.soundStem, &c);
}

}  // namespace tally::Codes
