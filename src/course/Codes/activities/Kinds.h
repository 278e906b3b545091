// Every kind of activity module, each described once: its module name
// (and so its class "Codes.<module>"), its label, whether it plays its
// title, its standard buttons, the labels its previous and next buttons ask
// for, and its table of variants. The controller registry, the content
// builder's course-map checks and the tests all read this table, and ask a
// kind's variants what they are (`variantFacts`), so a kind's buttons or
// the end of a chain are changed in one place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Codes/Activity.h"
#include "Codes/activities/Controller.h"

namespace tally::Codes {

struct CourseKind {
    const char* module;     // base name of its modules: "tanmi1"
    ActivityKind standard;  // label, title, buttons, chain neighbours
    KindVariants (*variants)();

    std::string className() const { return std::string("Codes.") + module; }
};

// Every kind of activity module of a lesson besides the menu, in chain order.
const std::vector<CourseKind>& courseKinds();
// Null for a module name that is no kind.
const CourseKind* findCourseKind(std::string_view module);

// One variant of a kind as its module sees it: its buttons (the standard
// ones as the variant changes them) and how many numbered activity sounds
// "<label>_Sd1" .. it narrates.
struct VariantFacts {
    std::string number;
    ActivityKind kind;
    int numberedSounds = 0;
};

// Every variant of the kind, template rows and own-rule classes, ordered by
// number; made once per kind and kept.
const std::vector<VariantFacts>& variantFacts(const CourseKind& kind);
// Null for a number the kind has no variant of.
const VariantFacts* findVariant(const CourseKind& kind, std::string_view number);

}  // namespace tally::Codes
