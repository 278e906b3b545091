// The numbers that a number-tile check has written into the slots' texts,
// read as whole numbers (an empty or unreadable text reads 0, a missing
// slot -1).
#pragma once

#include <charconv>
#include <string>
#include <vector>

#include "Vemora/Games/Drag_FillNum.h"

namespace tally::Codes {

inline std::vector<int> slotNumbers(const Vemora::Games::Drag_FillNum& tiles) {
    std::vector<int> out;
    for (const auto& slot : tiles.Areas()) {
        if (!slot) {
            out.push_back(-1);
            continue;
        }
        const std::string text = Vemora::Games::textOf(*slot);
        int n = 0;
        std::from_chars(text.data(), text.data() + text.size(), n);
        out.push_back(n);
    }
    return out;
}

}  // namespace tally::Codes
