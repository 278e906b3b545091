// The scenario's variants. Each scenario has rules of its own (a class in
// this folder); none is a template row.
#include "Codes/activities/Controller.h"

namespace tally::Codes {

std::unique_ptr<Variant> makeQingjing9();

KindVariants qingjingVariants() {
    return {
        .rows = {},
        .own = {{"9", makeQingjing9}},
    };
}

}  // namespace tally::Codes
