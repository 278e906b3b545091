// The variants of the `tanmi2` activity that the course holds so far.
#include "Codes/activities/Controller.h"

namespace tally::Codes {

VariantTable tanmi2Variants() {
    return {};
}

}  // namespace tally::Codes
