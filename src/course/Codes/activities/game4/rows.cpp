// Game 4's variants, one row each: the number, what the child does and the
// answers.
#include "Codes/activities/Controller.h"

namespace tally::Codes {

KindVariants game4Variants() {
    return {.rows = {
                {.number = "23",
                 .exercise = "numbers 25, 60 and 100 onto the slots of their pictures",
                 .steps = {NumberTiles{.numbers = {25, 60, 100}, .answers = {25, 60, 100}}}},
            }};
}

}  // namespace tally::Codes
