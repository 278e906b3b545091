// Buttons that show a clip each (`Click_ShowMc`): button i shows `mc<i>`. No check.
#pragma once

#include "Codes/activities/steps/StepKit.h"
#include "Vemora/Games/Click_ShowMc.h"

namespace tally::Codes {

struct ShowClip {
    using Template = Vemora::Games::Click_ShowMc;
    int count = 0;
    std::string buttons = "btn";
    std::string clips = "mc";
    bool visibleAfterRestart = false;
};

inline void setUpStep(Vemora::Games::Click_ShowMc& g, const ShowClip& s, stage::Node& c) {
    g.Init(s.buttons, s.clips, s.count, &c, s.visibleAfterRestart);
}

}  // namespace tally::Codes
