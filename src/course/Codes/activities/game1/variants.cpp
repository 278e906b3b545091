// The variants of the `game1` activity that the course holds so far.
#include "Codes/activities/game1/Variants.h"
#include "Codes/activities/Controller.h"

namespace tally::Codes {

VariantTable game1Variants() {
    return {
        {"20", makeGame1V20},
    };
}

}  // namespace tally::Codes
