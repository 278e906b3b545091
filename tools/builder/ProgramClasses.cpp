/*
 * Fills a fresh registry through Codes::registerClasses and returns it by value.
 */
#include "builder/ProgramClasses.h"

#include "Codes/Registry.h"

namespace tally::build {

module::ClassRegistry programClasses() {
    module::ClassRegistry registry;
    Codes::registerClasses(registry);
    return registry;
}

}  // namespace tally::build
