/*
 * Grades the painted areas in index order and stops at the first mismatch, counting a missing area
 * or answer entry as one.
 */
#include "Vemora/Games/Print_Color.h"

#include "stage/Services.h"

namespace tally::Vemora::Games {

bool Print_Color::Check() const {
    for (std::size_t i = 0; i < btns.size(); ++i) {
        bool missing = i >= ans.size() || !btns[i];
        if (missing || (ans[i] >= 0 && ans[i] != PaintedIndex(*btns[i]))) {
            LogMismatch(i);
            return false;
        }
    }
    stage::debuglog::write("cheer");
    return true;
}

}  // namespace tally::Vemora::Games
