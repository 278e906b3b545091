/*
 * Picks the `runStep` overload by the type a step holds, and hands out the controller as a plain
 * stage node.
 */
#include "Codes/activities/Steps.h"

#include "Codes/activities/Controller.h"

namespace tally::Codes {

stage::Node& moduleRoot(Controller& root) {
    return root;
}

std::unique_ptr<RunningStep> startStep(const Step& step) {
    return std::visit([](const auto& s) { return runStep(s); }, step);
}

}  // namespace tally::Codes
