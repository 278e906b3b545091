// The verdict drawn by the program itself, for a cheer or fail clip that
// cannot be loaded: a golden star for a right answer, a grey cloud for a
// wrong one, shown over the activity for a moment. A child who presses the
// check button always sees an answer.
#pragma once

#include <functional>

#include "stage/Node.h"

namespace tally::Vemora {

// How long the drawn verdict stays, in milliseconds.
inline constexpr double kDrawnVerdictMs = 1500;

// Puts the star or the cloud on `container` (centred on the 1024 x 768
// stage) and takes it away after kDrawnVerdictMs, then calls `done`. Without
// a stage to time it, `done` runs at once and nothing is drawn.
void showDrawnVerdict(bool isCheer, stage::Node& container, std::function<void()> done);

}  // namespace tally::Vemora
