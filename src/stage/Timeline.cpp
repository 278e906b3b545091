/*
 * Looks up frame labels by linear search, so the list needs no order; of equal names the first
 * wins.
 */
#include "stage/Timeline.h"

namespace tally::stage {

std::optional<int> Timeline::frameOfLabel(const std::string& label) const {
    for (const auto& [name, frame] : labels)
        if (name == label) return frame;
    return std::nullopt;
}

std::string Timeline::labelAt(int frame) const {
    const std::string* best = nullptr;
    int bestFrame = 0;
    for (const auto& [name, f] : labels) {
        // With `>=`, the later of two labels on the same frame wins.
        if (f <= frame && f >= bestFrame) {
            best = &name;
            bestFrame = f;
        }
    }
    return best ? *best : std::string();
}

}  // namespace tally::stage
