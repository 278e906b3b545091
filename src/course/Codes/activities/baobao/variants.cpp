// The variants of the `baobao` activity that the course holds so far.
#include "Codes/activities/baobao/Variants.h"
#include "Codes/activities/Controller.h"

namespace tally::Codes {

VariantTable baobaoVariants() {
    return {{"13", makeBaobao13}};
}

}  // namespace tally::Codes
