// Game 5's variants, one row each.
#include "Codes/activities/Controller.h"

namespace tally::Codes {

KindVariants game5Variants() {
    return {};
}

}  // namespace tally::Codes
