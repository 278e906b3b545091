// Number tiles onto slots (`Drag_FillNum`): tile i shows numbers[i], slot i
// must hold answers[i]. Tiles and slots have a text child `txt`.
#pragma once

#include "Codes/activities/steps/StepKit.h"
#include "Vemora/Games/Drag_FillNum.h"

namespace tally::Codes {

struct NumberTiles {
    using Template = Vemora::Games::Drag_FillNum;
    std::vector<int> numbers;
    std::vector<int> answers;
    std::string tiles = "btn";
    std::string slots = "area";
    bool transform = false;  // a dropped tile takes the slot's whole transform
};

inline void setUpStep(Vemora::Games::Drag_FillNum& g, const NumberTiles& s, stage::Node& c) {
    g.Init(s.tiles, s.slots, s.numbers, s.answers, &c, s.transform);
}

inline bool judgesStep(const NumberTiles&) {
    return true;
}

// Each slot gets a free tile showing its number; a number that no
// free tile shows leaves the slot empty.
inline void solveStep(const NumberTiles& s, BoardHand& hand) {
    std::vector<bool> used(s.numbers.size(), false);
    for (size_t slot = 0; slot < s.answers.size(); ++slot)
        for (size_t t = 0; t < s.numbers.size(); ++t)
            if (!used[t] && s.numbers[t] == s.answers[slot]) {
                used[t] = true;
                hand.drop(s.tiles + std::to_string(static_cast<int>(t)),
                          s.slots + std::to_string(static_cast<int>(slot)));
                break;
            }
}

inline std::vector<std::pair<std::string, NumberTiles>> wrongAnswers(const NumberTiles& s) {
    std::vector<std::pair<std::string, NumberTiles>> out;
    eachAnswer(out, s, s.answers, "slot", [](NumberTiles& c, size_t i) {
        for (int n : c.numbers)
            if (n != c.answers[i]) {
                c.answers[i] = n;
                return true;
            }
        c.answers[i] = -1000000;  // no tile shows it: the slot stays empty
        return true;
    });
    return out;
}

}  // namespace tally::Codes
