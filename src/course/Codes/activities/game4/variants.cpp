// The variants of the `game4` activity that the course holds so far.
#include "Codes/activities/game4/Variants.h"
#include "Codes/activities/Controller.h"

namespace tally::Codes {

VariantTable game4Variants() {
    return {
        {"23", makeGame4V23},
    };
}

}  // namespace tally::Codes
