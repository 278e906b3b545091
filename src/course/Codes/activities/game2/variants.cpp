// The variants of the `game2` activity that the course holds so far.
#include "Codes/activities/game2/Variants.h"
#include "Codes/activities/Controller.h"

namespace tally::Codes {

VariantTable game2Variants() {
    return {
        {"1", makeGame2V1},
    };
}

}  // namespace tally::Codes
