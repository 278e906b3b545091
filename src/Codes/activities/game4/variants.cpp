// The variants of the `game4` activity that the course holds so far.
#include "Codes/activities/Controller.h"

namespace tally::Codes {

VariantTable game4Variants() {
    return {};
}

}  // namespace tally::Codes
