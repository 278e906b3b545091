// Switch clips `btn0..` flipping between a plain and a marked frame
// (`Click_Switch`); clip i must show answers[i].
#pragma once

#include "Codes/activities/steps/StepKit.h"
#include "Vemora/Games/Click_Switch.h"

namespace tally::Codes {

// Holds a step of independent two-state clips, with the frame each must show at the check.
// `setUpStep` passes it to the template; `solveStep` clicks once for each answer equal to `marked`
// and leaves the others alone. `wrongAnswers` flips one answer per copy.
struct Switch {
    using Template = Vemora::Games::Click_Switch;
    int count = 0;
    std::vector<int> answers;
    int plain = 1;
    int marked = 2;
};

inline void setUpStep(Vemora::Games::Click_Switch& g, const Switch& s, stage::Node& c) {
    g.Init(s.plain, s.marked, s.answers, s.count, &c);
}

inline bool judgesStep(const Switch&) {
    return true;
}

inline void solveStep(const Switch& s, BoardHand& hand) {
    // Answers beyond `count` are ignored, since no button is set up for them.
    for (size_t i = 0; i < s.answers.size() && static_cast<int>(i) < s.count; ++i)
        if (s.answers[i] == s.marked) hand.click("btn" + std::to_string(static_cast<int>(i)));
}

inline std::vector<std::pair<std::string, Switch>> wrongAnswers(const Switch& s) {
    std::vector<std::pair<std::string, Switch>> out;
    eachAnswer(out, s, s.answers, "clip", [](Switch& c, size_t i) {
        // With the default frames, 2 becomes 1 and 1 becomes 2, adding or removing one click.
        c.answers[i] = c.answers[i] == c.marked ? c.plain : c.marked;
        return true;
    });
    return out;
}

}  // namespace tally::Codes
