// Baobao's variants, one row each: the number, what the child does and the
// answers.
#include "Codes/activities/Controller.h"

namespace tally::Codes {

KindVariants baobaoVariants() {
    return {
        .rows = {
            {.number = "13",
             .exercise = "numbers onto 4 slots: 47, 33, 35 and 44 from seven tiles",
             .steps = {NumberTiles{.numbers = {33, 34, 35, 43, 44, 46, 47}, .answers = {47, 33, 35, 44}}}},
        }};
}

}  // namespace tally::Codes
