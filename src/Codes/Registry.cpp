/*
 * Fills a class registry with the engine classes first and then Codes.Example, whose factory
 * passes on only the timeline.
 */
#include "Codes/Registry.h"

#include "Codes/EngineClasses.h"
#include "Codes/Example.h"

namespace tally::codes {

void registerClasses(module::ClassRegistry& registry) {
    Codes::registerEngineClasses(registry);
    registry.add("Codes.Example", [](const module::ClassArgs& args) -> stage::ClipPtr {
        return std::make_shared<Codes::Example>(args.timeline);
    });
}

}  // namespace tally::codes
