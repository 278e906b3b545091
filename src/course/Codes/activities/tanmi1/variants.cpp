// The variants of the `tanmi1` activity that the course holds so far.
#include "Codes/activities/tanmi1/Variants.h"
#include "Codes/activities/Controller.h"

namespace tally::Codes {

VariantTable tanmi1Variants() {
    return {{"17", makeTanmi1_17}};
}

}  // namespace tally::Codes
