/*
 * Fills a class registry with factories, each of which builds a clip around the timeline handed
 * over in its arguments. Most names map straight onto a type through one shared template, while a
 * clock factory also picks the variant. The activity controllers come last, through their own
 * registration function.
 */
#include "Codes/EngineClasses.h"

#include "Codes/Clock_Main.h"
#include "Codes/Index.h"
#include "Codes/activities/Controller.h"
#include "Codes/behaviours/PressHighlight.h"
#include "Codes/behaviours/StagedReveal.h"
#include "Codes/behaviours/wrong.h"
#include "pexa/ButtonBase.h"

namespace tally::Codes {

namespace {

// Fits a type whose constructor takes just the timeline. The lambda captures nothing, so variant
// text in the arguments has no effect on what it builds.
template <class T>
module::ClassFactory plain() {
    return [](const module::ClassArgs& args) -> stage::ClipPtr { return std::make_shared<T>(args.timeline); };
}

}  // namespace

void registerEngineClasses(module::ClassRegistry& registry) {
    registry.add("pexa.ButtonBase", plain<pexa::ButtonBase>());
    registry.add("Codes.Clock_Main",
                 [](const module::ClassArgs& args) -> stage::ClipPtr {
                     // The match is on the exact text "2"; "1", an empty text or anything else
                     // gives StopsOnPointerOut.
                     auto variant = args.variant == "2" ? Clock_Main::Variant::StopsOnRelease
                                                        : Clock_Main::Variant::StopsOnPointerOut;
                     return std::make_shared<Clock_Main>(args.timeline, variant);
                 },
                 {"1", "2"});
    // Symbols inside a module get no variant of their own: the second
    // variant also has a class text of its own.
    registry.add("Codes.Clock_Main2", [](const module::ClassArgs& args) -> stage::ClipPtr {
        return std::make_shared<Clock_Main>(args.timeline, Clock_Main::Variant::StopsOnRelease);
    });
    registry.add("wrong", plain<wrong>());
    registry.add("Codes.PressHighlight", plain<PressHighlight>());
    registry.add("Codes.StagedReveal", plain<StagedReveal>());
    registry.add("Codes.Index", plain<Index>());
    registry.add("Codes.caidan", plain<caidan>());
    registerActivityClasses(registry);
}

}  // namespace tally::Codes
