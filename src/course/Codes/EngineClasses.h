// Registers the engine's clip classes that content symbols name: the
// growing button, the clock clip and the small clip behaviours.
#pragma once

#include "module/ClassRegistry.h"

namespace tally::Codes {

// "pexa.ButtonBase", "Codes.Clock_Main" (variants "1" and "2"),
// "Codes.Clock_Main2" (the second variant), "wrong",
// "Codes.PressHighlight", "Codes.StagedReveal", the shell "Codes.Index",
// the lesson menu's root "Codes.caidan", and the activity controllers
// "Codes.qingjing" ... "Codes.baobao".
void registerEngineClasses(module::ClassRegistry& registry);

}  // namespace tally::Codes
