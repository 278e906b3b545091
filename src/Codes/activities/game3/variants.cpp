// The variants of the `game3` activity that the course holds so far.
#include "Codes/activities/Controller.h"

namespace tally::Codes {

VariantTable game3Variants() {
    return {};
}

}  // namespace tally::Codes
