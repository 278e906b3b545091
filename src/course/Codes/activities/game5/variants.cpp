// The variants of the `game5` activity that the course holds so far.
#include "Codes/activities/Controller.h"

namespace tally::Codes {

VariantTable game5Variants() {
    return {};
}

}  // namespace tally::Codes
