// The variants of the `qingjing` activity that the course holds so far.
#include "Codes/activities/qingjing/Variants.h"
#include "Codes/activities/Controller.h"

namespace tally::Codes {

VariantTable qingjingVariants() {
    return {{"9", makeQingjing9}};
}

}  // namespace tally::Codes
