// The variants of the `qingjing` activity that the course holds so far.
#include "Codes/activities/Controller.h"

namespace tally::Codes {

VariantTable qingjingVariants() {
    return {};
}

}  // namespace tally::Codes
