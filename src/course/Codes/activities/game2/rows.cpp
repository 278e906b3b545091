// Game 2's variants, one row each: the number, what the child does and the
// answers.
#include "Codes/activities/Controller.h"

namespace tally::Codes {

KindVariants game2Variants() {
    return {.rows = {
                {.number = "1",
                 .exercise = "numbers onto 3 slots: 20, 15 and 40 from six tiles",
                 .steps = {NumberTiles{.numbers = {15, 16, 20, 36, 38, 40}, .answers = {20, 15, 40}}}},
            }};
}

}  // namespace tally::Codes
