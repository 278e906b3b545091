// Items sorted into areas (`Drag_Classify`): item i belongs in area
// answers[i]; -1: anywhere; -2: in none of the areas.
#pragma once

#include "Codes/activities/steps/StepKit.h"
#include "Vemora/Games/Drag_Classify.h"

namespace tally::Codes {

struct Classify {
    using Template = Vemora::Games::Drag_Classify;
    int areaCount = 0;
    std::vector<int> answers;
    std::string items = "btn";
    std::string areas = "area";
    bool autoPos = false;
    double rotateStep = -1;  // degrees per click of `btnRotate`; -1: no turning
};

inline void setUpStep(Vemora::Games::Drag_Classify& g, const Classify& s, stage::Node& c) {
    g.InitGame(s.items, s.areas, s.areaCount, s.answers, &c, s.autoPos, s.rotateStep);
}

inline bool judgesStep(const Classify&) {
    return true;
}

inline void solveStep(const Classify& s, BoardHand& hand) {
    for (size_t i = 0; i < s.answers.size(); ++i)
        if (s.answers[i] >= 0)
            hand.drop(s.items + std::to_string(static_cast<int>(i)), s.areas + std::to_string(s.answers[i]));
}

inline std::vector<std::pair<std::string, Classify>> wrongAnswers(const Classify& s) {
    std::vector<std::pair<std::string, Classify>> out;
    eachAnswer(out, s, s.answers, "item", [](Classify& c, size_t i) {
        if (c.answers[i] == -2) {
            c.answers[i] = 0;  // an item of no area laid in one
            return true;
        }
        if (c.answers[i] < 0) return false;
        c.answers[i] = c.areaCount > 1 ? (c.answers[i] + 1) % c.areaCount : -1;
        return true;
    });
    return out;
}

}  // namespace tally::Codes
