// A small scene built in code, shown when there is no course to start: a
// few shapes, a greeting, a row of dots that a button lights one by one and
// a number tile the child can drag.
#pragma once

#include "stage/Stage.h"

namespace tally::app {

// Adds the scene to the stage (sized for a 1024 x 768 stage, scaled to
// whatever stage it gets).
void addDemoScene(stage::Stage& stage);

}  // namespace tally::app
