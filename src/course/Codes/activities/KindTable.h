// What a kind's table (<kind>/rows.cpp) is written with: the step types of
// the template rows, the click scripts, the counting lists and `OWN` for the
// variants with rules of their own. A table file holds only its rows.
#pragma once

#include "Codes/activities/ClickScript.h"
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Common.h"

namespace tally::Codes {

// A click script as a variant of a kind's table: named `who` in the debug
// log, narrating the activity sounds of `sound`, made anew for each module.
inline VariantMaker scripted(ClickScript script, std::string who, std::string sound) {
    script.who = std::move(who);
    script.sound = std::move(sound);
    return [script] { return makeClickScript(script); };
}

}  // namespace tally::Codes

// A variant with rules of its own in the kind's table: `OWN("5", Game1V5)`
// is variant 5, made by `makeGame1V5()` in the kind's v5.cpp. The maker is
// declared where it is listed, so that a table needs no list of declarations.
#define OWN(number, Class)                                 \
    {                                                      \
        number, [] {                                       \
            extern std::unique_ptr<Variant> make##Class(); \
            return make##Class();                          \
        }                                                  \
    }
