// Game 3's variants, one row each: the number, what the child does and the
// answers.
#include "Codes/activities/Controller.h"

namespace tally::Codes {

KindVariants game3Variants() {
    return {
        .rows = {
            // The check button is wired; joining dots has nothing to judge.
            {.number = "18", .exercise = "join the dots 1 to 80 in order", .steps = {JoinDots{.count = 80}}},
        }};
}

}  // namespace tally::Codes
