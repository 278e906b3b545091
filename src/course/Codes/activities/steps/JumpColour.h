// Areas coloured by frames from the palette `color0..` (`Print_Jump`).
#pragma once

#include "Codes/activities/steps/StepKit.h"
#include "Vemora/Games/Print_Jump.h"

namespace tally::Codes {

// Holds a colouring step in which each area's answer is a frame number. `setUpStep` passes it to
// the template, `solveStep` turns frames into palette and area clicks, and `wrongAnswers` alters
// one area per copy. Without answers the step is not judged, and both test functions do nothing.
struct JumpColour {
    using Template = Vemora::Games::Print_Jump;
    int areaCount = 0;
    int colourCount = 0;
    std::optional<std::vector<int>> answers;  // none: never checked
    std::string areas = "btn";
};

inline void setUpStep(Vemora::Games::Print_Jump& g, const JumpColour& s, stage::Node& c) {
    g.InitGame(s.areas, s.areaCount, s.colourCount, s.answers, &c);
}

inline bool judgesStep(const JumpColour& s) {
    return hasAnswers(s.answers);
}

inline void solveStep(const JumpColour& s, BoardHand& hand) {
    if (!s.answers) return;
    for (size_t i = 0; i < s.answers->size(); ++i) {
        const int frame = (*s.answers)[i];
        // Palette entry n gives frame n + 2: answer 4 means `color2`. Frames below 2 need no
        // click.
        if (frame < 2) continue;
        hand.click("color" + std::to_string(frame - 2));
        hand.click(s.areas + std::to_string(static_cast<int>(i)));
    }
}

inline std::vector<std::pair<std::string, JumpColour>> wrongAnswers(const JumpColour& s) {
    std::vector<std::pair<std::string, JumpColour>> out;
    if (!s.answers) return out;
    eachAnswer(out, s, *s.answers, "area", [](JumpColour& c, size_t i) {
        int& a = (*c.answers)[i];
        // An area to be left alone now gets `color0`; a coloured one drops to 1, which `solveStep`
        // skips.
        a = a == 1 ? 2 : 1;
        return true;
    });
    return out;
}

}  // namespace tally::Codes
