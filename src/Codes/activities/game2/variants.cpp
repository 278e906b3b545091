// The variants of the `game2` activity that the course holds so far.
#include "Codes/activities/Controller.h"

namespace tally::Codes {

VariantTable game2Variants() {
    return {};
}

}  // namespace tally::Codes
