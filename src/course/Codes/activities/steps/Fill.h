// Pictures onto their places (`Drag_Fill`): picture i belongs on place answers[i].
#pragma once

#include "Codes/activities/steps/StepKit.h"
#include "Vemora/Games/Drag_Fill.h"

namespace tally::Codes {

// Holds a drag-and-match step as plain data, which `setUpStep` hands to the template. The same
// answers drive the test side: `solveStep` drops pictures by them, and `wrongAnswers` returns
// copies with one answer altered. A negative answer marks a picture that stays where it is.
struct Fill {
    using Template = Vemora::Games::Drag_Fill;
    std::vector<int> answers;
    std::string items = "btn";
    std::string places = "area";
};

inline void setUpStep(Vemora::Games::Drag_Fill& g, const Fill& s, stage::Node& c) {
    g.Init(s.items, s.places, s.answers, &c);
}

inline bool judgesStep(const Fill&) {
    return true;
}

inline void solveStep(const Fill& s, BoardHand& hand) {
    for (size_t i = 0; i < s.answers.size(); ++i)
        if (s.answers[i] >= 0)
            hand.drop(s.items + std::to_string(static_cast<int>(i)), s.places + std::to_string(s.answers[i]));
}

inline std::vector<std::pair<std::string, Fill>> wrongAnswers(const Fill& s) {
    std::vector<std::pair<std::string, Fill>> out;
    eachAnswer(out, s, s.answers, "item", [](Fill& c, size_t i) {
        if (c.answers[i] < 0) return false;
        const int n = static_cast<int>(c.answers.size());
        // Among three answers 1 becomes 2 and 2 wraps to 0. A lone picture has no other place, so
        // -1 makes `solveStep` leave it undropped.
        c.answers[i] = n > 1 ? (c.answers[i] + 1) % n : -1;
        return true;
    });
    return out;
}

}  // namespace tally::Codes
