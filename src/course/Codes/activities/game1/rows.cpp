// Game 1's variants, one row each: the number, what the child does and the
// answers.
#include "Codes/activities/Controller.h"

namespace tally::Codes {

KindVariants game1Variants() {
    return {.rows = {
                // Pairs 0-9, 1-16, 2-10, 3-17, 4-11, 5-13, 6-14, 7-12, 8-15.
                {.number = "20",
                 .exercise = "link 18 pictures of tens and ones with their numbers",
                 .steps = {LinkPairs{
                     .partners = {9, 16, 10, 17, 11, 13, 14, 12, 15, 0, 2, 4, 7, 5, 6, 8, 1, 3}}}},
            }};
}

}  // namespace tally::Codes
