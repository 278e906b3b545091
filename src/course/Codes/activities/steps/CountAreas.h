// Items counted into areas (`Drag_Free_NoCopy_CountArea`): area i must hold
// exactly counts[i] of the itemCount items.
#pragma once

#include "Codes/activities/steps/StepKit.h"
#include "Vemora/Games/Drag_Free_NoCopy_CountArea.h"

namespace tally::Codes {

// Carries the wanted counts from set-up to a playthrough that meets them and to variants one item
// off. The number of areas is the length of `counts`.
struct CountAreas {
    using Template = Vemora::Games::Drag_Free_NoCopy_CountArea;
    int itemCount = 0;
    std::vector<int> counts;
    std::string items = "btn";
    std::string areas = "area";
};

inline void setUpStep(Vemora::Games::Drag_Free_NoCopy_CountArea& g, const CountAreas& s, stage::Node& c) {
    g.InitGame(s.items, s.areas, s.itemCount, sizeOf(s.counts), s.counts, &c);
}

inline bool judgesStep(const CountAreas&) {
    return true;
}

inline void solveStep(const CountAreas& s, BoardHand& hand) {
    // Runs on across the areas, so no item is dropped twice: counts {2, 1} put items 0 and 1 in
    // area 0, item 2 in area 1.
    int next = 0;
    for (size_t a = 0; a < s.counts.size(); ++a)
        for (int k = 0; k < s.counts[a] && next < s.itemCount; ++k)
            hand.drop(s.items + std::to_string(next++), s.areas + std::to_string(static_cast<int>(a)));
}

inline std::vector<std::pair<std::string, CountAreas>> wrongAnswers(const CountAreas& s) {
    std::vector<std::pair<std::string, CountAreas>> out;
    int placed = 0;
    for (int n : s.counts) placed += n;
    eachAnswer(out, s, s.counts, "area", [placed](CountAreas& c, size_t i) {
        // Raising needs a spare item: with 3 items, {2, 1} raised to {2, 2} would run out in
        // `solveStep` and still play as {2, 1}.
        if (placed < c.itemCount)
            ++c.counts[i];
        else if (c.counts[i] > 0)
            --c.counts[i];
        else
            return false;
        return true;
    });
    return out;
}

}  // namespace tally::Codes
