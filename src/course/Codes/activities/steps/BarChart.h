// A bar chart painted from the palette `btnC0..` (`Print_Color`, every cell
// free): cells `btn0..` in columns of `rows`, cell column * rows + row, row 0
// at the bottom. Column k must be a bar of counts[k] cells painted from the
// bottom with no gap; a cell painted in palette colour `unpainted` (the
// chart's own background) counts as unpainted. Which colours do not matter.
#pragma once

#include "Codes/activities/OwnRules.h"
#include "Codes/activities/steps/StepKit.h"
#include "Vemora/Games/Print_Color.h"

namespace tally::Codes {

struct BarChart {
    using Template = Vemora::Games::Print_Color;
    int rows = 0;
    std::vector<int> counts;
    std::vector<std::uint32_t> colours;
    int unpainted = -1;
    std::uint32_t tint = 0xFFFFFF;  // the cells' colour at the start
    std::string cells = "btn";
};

inline void setUpStep(Vemora::Games::Print_Color& g, const BarChart& s, stage::Node& c) {
    g.Init(s.cells, s.rows * sizeOf(s.counts), s.colours, std::nullopt, &c, s.tint);
}

inline std::optional<bool> checkStep(Vemora::Games::Print_Color& g, const BarChart& s) {
    return columnsCount(g, s.rows, s.counts, s.unpainted, "bar chart");
}

inline bool judgesStep(const BarChart&) {
    return true;
}

// Each column painted from its first cell up, in the first
// colour that is not the chart's background.
inline void solveStep(const BarChart& s, BoardHand& hand) {
    hand.click("btnC" + std::to_string(s.unpainted == 0 ? 1 : 0));
    for (size_t k = 0; k < s.counts.size(); ++k)
        for (int row = 0; row < s.counts[k]; ++row)
            hand.click(s.cells + std::to_string(static_cast<int>(k) * s.rows + row));
}

// A column one cell taller, or one lower where it is full.
inline std::vector<std::pair<std::string, BarChart>> wrongAnswers(const BarChart& s) {
    std::vector<std::pair<std::string, BarChart>> out;
    eachAnswer(out, s, s.counts, "column", [](BarChart& c, size_t i) {
        c.counts[i] += c.counts[i] < c.rows ? 1 : -1;
        return true;
    });
    return out;
}

}  // namespace tally::Codes
