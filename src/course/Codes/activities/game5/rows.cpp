// Game 5's variant: matching pairs of cards, a rule of its own.
#include "Codes/activities/Controller.h"

namespace tally::Codes {

std::unique_ptr<Variant> makeGame5V1();

KindVariants game5Variants() {
    return {.own = {{"1", makeGame5V1}}};
}

}  // namespace tally::Codes
