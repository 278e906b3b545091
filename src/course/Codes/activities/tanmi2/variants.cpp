// The variants of the `tanmi2` activity that the course holds so far.
#include "Codes/activities/tanmi2/Variants.h"
#include "Codes/activities/Controller.h"

namespace tally::Codes {

VariantTable tanmi2Variants() {
    return {{"17", makeTanmi2_17}};
}

}  // namespace tally::Codes
