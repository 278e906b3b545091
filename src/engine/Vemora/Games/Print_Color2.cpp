/*
 * Grades the painted areas in index order, stopping at the first mismatch.
 */
#include "Vemora/Games/Print_Color2.h"

#include "stage/Services.h"

namespace tally::Vemora::Games {

bool Print_Color2::Check() const {
    for (std::size_t i = 0; i < btns.size(); ++i) {
        bool missing = i >= ans.size() || !btns[i];
        // kAnyColour accepts any paint but not a bare area; testing missing first guards the index
        // and the null item.
        bool wrong = missing || (ans[i] == kAnyColour ? PaintedIndex(*btns[i]) == kUnpainted
                                                      : ans[i] != PaintedIndex(*btns[i]));
        if (wrong) {
            LogMismatch(i);
            return false;
        }
    }
    stage::debuglog::write("cheer");
    return true;
}

}  // namespace tally::Vemora::Games
