// The class registry that content is checked against: every class that the
// program compiles in.
#pragma once

#include "module/ClassRegistry.h"

namespace tally::build {

module::ClassRegistry programClasses();

}  // namespace tally::build
