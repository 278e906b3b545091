// Game 5's variant: matching pairs of cards, a rule of its own.
#include "Codes/activities/KindTable.h"

namespace tally::Codes {

KindVariants game5Variants() {
    return {.own = {OWN("1", Game5V1)}};
}

}  // namespace tally::Codes
