// The first exploration's variants: template rows, then the classes with
// rules of their own.
#include "Codes/activities/Controller.h"

namespace tally::Codes {

std::unique_ptr<Variant> makeTanmi1_17();

KindVariants tanmi1Variants() {
    return {
        .rows = {},
        .own = {{"17", makeTanmi1_17}},
    };
}

}  // namespace tally::Codes
