/*
 * Runs each registered stop function once, in order of registration.
 */
#include "stage/Scope.h"

namespace tally::stage {

void Scope::onClose(std::function<void()> stop) {
    if (!stop) return;
    if (!open_) {
        stop();
        return;
    }
    stops_.push_back(std::move(stop));
}

void Scope::close() {
    if (!open_) return;
    // Cleared before the stops run, so anything they register is stopped at once.
    open_ = false;
    auto stops = std::move(stops_);
    stops_.clear();
    for (auto& stop : stops) stop();
}

}  // namespace tally::stage
