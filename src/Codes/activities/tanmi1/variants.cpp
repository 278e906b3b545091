// The variants of the `tanmi1` activity that the course holds so far.
#include "Codes/activities/Controller.h"

namespace tally::Codes {

VariantTable tanmi1Variants() {
    return {};
}

}  // namespace tally::Codes
