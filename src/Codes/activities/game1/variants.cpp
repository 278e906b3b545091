// The variants of the `game1` activity that the course holds so far.
#include "Codes/activities/Controller.h"

namespace tally::Codes {

VariantTable game1Variants() {
    return {};
}

}  // namespace tally::Codes
