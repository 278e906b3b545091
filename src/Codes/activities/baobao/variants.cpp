// The variants of the `baobao` activity that the course holds so far.
#include "Codes/activities/Controller.h"

namespace tally::Codes {

VariantTable baobaoVariants() {
    return {};
}

}  // namespace tally::Codes
