// The `tally` program with a window: the SDL host showing the module named
// on the command line, or the course's start module.
#pragma once

#include <chrono>

#include "host/Options.h"

namespace tally::app {

// `started` is when the program began, for the start-up time that the debug
// log receives at the first drawn frame.
int runWindow(const host::Options& options, std::chrono::steady_clock::time_point started);

}  // namespace tally::app
