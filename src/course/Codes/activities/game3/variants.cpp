// The variants of the `game3` activity that the course holds so far.
#include "Codes/activities/game3/Variants.h"
#include "Codes/activities/Controller.h"

namespace tally::Codes {

VariantTable game3Variants() {
    return {
        {"18", makeGame3V18},
    };
}

}  // namespace tally::Codes
