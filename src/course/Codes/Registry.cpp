/*
 * Adds the engine's classes first, then the example controller, whose factory passes on just the
 * timeline.
 */
#include "Codes/Registry.h"

#include "Codes/EngineClasses.h"
#include "Codes/Example.h"

namespace tally::Codes {

void registerClasses(module::ClassRegistry& registry) {
    registerEngineClasses(registry);
    registry.add("Codes.Example", [](const module::ClassArgs& args) -> stage::ClipPtr {
        return std::make_shared<Codes::Example>(args.timeline);
    });
}

}  // namespace tally::Codes
