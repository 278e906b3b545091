// Items linked in pairs by lines (`Link_Single`): item i's partner is partners[i].
#pragma once

#include "Codes/activities/steps/StepKit.h"
#include "Vemora/Games/Link_Single.h"

namespace tally::Codes {

// Holds a linking step whose `partners` list is symmetric: if item 0 names 2, item 2 names 0.
// `solveStep` and `wrongAnswers` both rely on this, taking each pair once from its lower index.
// The template receives the list unchanged through `setUpStep`.
struct LinkPairs {
    using Template = Vemora::Games::Link_Single;
    std::vector<int> partners;
    std::string items = "btn";
};

inline void setUpStep(Vemora::Games::Link_Single& g, const LinkPairs& s, stage::Node& c) {
    g.Init(s.items, s.partners, &c);
}

// Overloads the kit's default, which would call the template's `Restart`; this step goes back
// through `InitState`.
inline void restartStep(Vemora::Games::Link_Single& g, const LinkPairs&) {
    g.InitState();
}

inline bool judgesStep(const LinkPairs&) {
    return true;
}

inline void solveStep(const LinkPairs& s, BoardHand& hand) {
    for (size_t i = 0; i < s.partners.size(); ++i)
        if (static_cast<int>(i) < s.partners[i]) {
            hand.click(s.items + std::to_string(static_cast<int>(i)));
            hand.click(s.items + std::to_string(s.partners[i]));
        }
}

inline std::vector<std::pair<std::string, LinkPairs>> wrongAnswers(const LinkPairs& s) {
    std::vector<std::pair<std::string, LinkPairs>> out;
    // Two pairs cross-linked: a with b's partner, b with a's.
    std::vector<int> firsts;
    for (size_t i = 0; i < s.partners.size(); ++i)
        if (static_cast<int>(i) < s.partners[i]) firsts.push_back(static_cast<int>(i));
    // Crossing needs two pairs; a single pair has no wrong form here.
    if (firsts.size() < 2) return out;
    for (size_t k = 0; k < firsts.size(); ++k) {
        auto copy = s;
        // The last pair is crossed with the first, so every pair takes part.
        const int a = firsts[k], b = firsts[(k + 1) % firsts.size()];
        const int pa = s.partners[static_cast<size_t>(a)], pb = s.partners[static_cast<size_t>(b)];
        // All four entries are rewritten to keep the list symmetric: {2, 3, 0, 1} becomes {3, 2,
        // 1, 0}.
        copy.partners[static_cast<size_t>(a)] = pb;
        copy.partners[static_cast<size_t>(pb)] = a;
        copy.partners[static_cast<size_t>(b)] = pa;
        copy.partners[static_cast<size_t>(pa)] = b;
        out.emplace_back("pairs " + std::to_string(a) + " and " + std::to_string(b) + " crossed", copy);
    }
    return out;
}

}  // namespace tally::Codes
