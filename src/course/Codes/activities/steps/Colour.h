// Areas painted by a flat tint from the palette `btnC0..`;
// area i must show answers[i] (an index into colours).
#pragma once

#include "Codes/activities/steps/StepKit.h"
#include "Vemora/Games/Print_Color.h"
#include "Vemora/Games/Print_Color2.h"

namespace tally::Codes {

// Which tint colouring template a Colour step runs.
enum class Paint {
    Color,   // Print_Color: listed colours on listed areas, the rest free
    Color2,  // Print_Color2: also "any colour" (-1) and "unpainted" (-2)
};

struct Colour {
    int areaCount = 0;
    std::vector<std::uint32_t> colours;
    std::optional<std::vector<int>> answers;  // none: never checked
    std::string areas = "btn";
    Paint rule = Paint::Color;
    std::uint32_t tint = 0xFFFFFF;
};

inline void setUpStep(Vemora::Games::Print_Tint& g, const Colour& s, stage::Node& c) {
    g.Init(s.areas, s.areaCount, s.colours, s.answers, &c, s.tint);
}

inline std::unique_ptr<RunningStep> runStep(const Colour& s) {
    return s.rule == Paint::Color2 ? run<Vemora::Games::Print_Color2>(s) : run<Vemora::Games::Print_Color>(s);
}

inline bool judgesStep(const Colour& s) {
    return hasAnswers(s.answers);
}

// Print_Color2's "any colour" is painted in the first colour.
inline void solveStep(const Colour& s, BoardHand& hand) {
    if (!s.answers) return;
    for (size_t i = 0; i < s.answers->size(); ++i) {
        int colour = (*s.answers)[i];
        if (colour == -1 && s.rule == Paint::Color2) colour = 0;
        if (colour < 0) continue;
        hand.click("btnC" + std::to_string(colour));
        hand.click(s.areas + std::to_string(static_cast<int>(i)));
    }
}

inline std::vector<std::pair<std::string, Colour>> wrongAnswers(const Colour& s) {
    std::vector<std::pair<std::string, Colour>> out;
    if (!s.answers) return out;
    eachAnswer(out, s, *s.answers, "area", [](Colour& c, size_t i) {
        int& a = (*c.answers)[i];
        const int colours = static_cast<int>(c.colours.size());
        if (c.rule == Paint::Color2 && a == -1)
            a = -2;  // left unpainted
        else if (c.rule == Paint::Color2 && a == -2)
            a = 0;  // painted
        else if (a < 0)
            return false;  // free
        else
            a = colours > 1 ? (a + 1) % colours : (c.rule == Paint::Color2 ? -2 : -1);
        return true;
    });
    return out;
}

}  // namespace tally::Codes
