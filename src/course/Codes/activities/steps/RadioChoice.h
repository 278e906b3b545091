// One choice per group (`Click_RadioBtn`); clip i must show answers[i].
#pragma once

#include "Codes/activities/steps/StepKit.h"
#include "Vemora/Games/Click_RadioBtn.h"

namespace tally::Codes {

// Holds a choice step: buttons, the groups in which they exclude each other, and the frame each
// must show. `setUpStep` passes all of it to the template, while `solveStep` clicks only the
// buttons whose answer is `chosen`. `wrongAnswers` moves the choice within a group, so that a copy
// still describes a board the clicks can reach. Without answers nothing is judged or played.
struct RadioChoice {
    using Template = Vemora::Games::Click_RadioBtn;
    int count = 0;
    std::string buttons = "btn";
    std::optional<std::vector<int>> answers;  // none: never checked
    std::vector<std::vector<int>> groups;
    int plain = 1;
    int chosen = 2;
};

inline void setUpStep(Vemora::Games::Click_RadioBtn& g, const RadioChoice& s, stage::Node& c) {
    g.Init(s.count, s.buttons, s.plain, s.chosen, s.answers, s.groups, &c);
}

inline bool judgesStep(const RadioChoice& s) {
    return hasAnswers(s.answers);
}

inline void solveStep(const RadioChoice& s, BoardHand& hand) {
    if (!s.answers) return;
    for (size_t i = 0; i < s.answers->size() && static_cast<int>(i) < s.count; ++i)
        if ((*s.answers)[i] == s.chosen) hand.click(s.buttons + std::to_string(static_cast<int>(i)));
}

inline std::vector<std::pair<std::string, RadioChoice>> wrongAnswers(const RadioChoice& s) {
    std::vector<std::pair<std::string, RadioChoice>> out;
    if (!s.answers) return out;
    eachAnswer(out, s, *s.answers, "choice", [](RadioChoice& c, size_t i) {
        auto& a = *c.answers;
        if (a[i] == c.chosen) {
            // Another member of its group chosen in its place.
            for (const auto& group : c.groups)
                if (std::find(group.begin(), group.end(), static_cast<int>(i)) != group.end())
                    for (int j : group)
                        if (j != static_cast<int>(i) && j < static_cast<int>(a.size())) {
                            // Both entries change together, so the group keeps one choice: with
                            // group {0, 1, 2}, {2, 1, 1} becomes {1, 2, 1} for i = 0.
                            a[i] = c.plain;
                            a[static_cast<size_t>(j)] = c.chosen;
                            return true;
                        }
            // With no other member to choose instead, returning false makes `eachAnswer` drop this
            // copy.
            return false;
        }
        // Chosen in place of its group's right one.
        for (const auto& group : c.groups)
            if (std::find(group.begin(), group.end(), static_cast<int>(i)) != group.end())
                for (int j : group)
                    if (j >= 0 && j < static_cast<int>(a.size())) a[static_cast<size_t>(j)] = c.plain;
        // Must follow the loop, which also set button i itself to `plain`.
        a[i] = c.chosen;
        return true;
    });
    return out;
}

}  // namespace tally::Codes
