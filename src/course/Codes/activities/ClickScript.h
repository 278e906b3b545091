// Buttons that move, show and hide clips, with narration: the rule of most
// scenario and exploration variants, written as data. A script names what
// the set-up does, what a click on each button does and what the restart
// does, as lists of small acts on named children of the module root.
//
// Targets are paths of child names below the root (`cake/cake`), looked up
// when the act runs, so a child that a frame change brings in is found. A
// target missing at set-up writes one debug-log line naming the variant and
// the child; its acts then do nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Codes/Activity.h"

namespace tally::Codes {

class Variant;

enum class Act {
    Show,     // the clip to `frame` (or `label`), stopped
    Play,     // the clip plays on from `frame` (or `label`)
    Reveal,   // made visible
    Hide,     // made invisible
    Toggle,   // visible if hidden, hidden if visible
    Narrate,  // the activity's narration number `frame`
    Silence,  // the narration stops
};

struct ClipAct {
    Act act;
    std::string target = {};  // none for Narrate and Silence
    int frame = 0;
    std::string label = {};  // a frame label, instead of the number
};

struct ClickRule {
    std::string button;
    std::vector<ClipAct> acts;  // run in order
};

struct ClickScript {
    std::string who = {};    // "tanmi1 13", for the debug log
    std::string sound = {};  // the activity label that names its narration ("TanMi1")
    std::vector<ClipAct> setUp = {};
    std::vector<ClickRule> clicks = {};
    std::vector<ClipAct> restart = {};
    bool restartAtSetUp = false;  // the set-up ends with a restart
    std::vector<StdButton> addButtons = {};
};

std::unique_ptr<Variant> makeClickScript(ClickScript script);

// Acts on the family `prefix0 .. prefix<count - 1>`: `{Hide mc0, Hide mc1, ...}`.
std::vector<ClipAct> eachOf(Act act, const std::string& prefix, int count, int frame = 0);

}  // namespace tally::Codes
