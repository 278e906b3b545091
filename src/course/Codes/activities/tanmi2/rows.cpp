// The second exploration's variants, one row each.
#include "Codes/activities/Controller.h"

namespace tally::Codes {

KindVariants tanmi2Variants() {
    return {.rows = {
                {.number = "17",
                 .exercise = "a workbench: number cards 5 to 50 in fives and 60 to 100 in tens, one copy "
                             "each, and two pictures, twenty copies each; btnRotate turns a copy",
                 .steps = {CopyDrags{.buttonCount = 17,
                                     .limits = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 20, 20},
                                     .palette = Palette::Workbench,
                                     .scales = {4, 2},
                                     .rotateStep = 90,
                                     .texts = {"5", "10", "15", "20", "25", "30", "35", "40", "45", "50",
                                               "60", "70", "80", "90", "100"}}},
                 .restartAfterSetUp = true},
            }};
}

}  // namespace tally::Codes
