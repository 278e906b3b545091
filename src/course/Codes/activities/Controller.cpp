/*
 * Builds the controller for an activity module and passes its life cycle on to the variant that
 * content names. registerActivityClasses turns each kind's table into a map from variant number to
 * maker and registers one factory per kind. When a module is created, the factory picks the maker,
 * makes a fresh variant and hands it to a new Controller, which owns it from then on.
 */
#include "Codes/activities/Controller.h"

#include "Codes/activities/Kinds.h"
#include "Vemora/Games/TemplateKit.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

// A variant that content names but the program does not know: the
// skeleton alone (the builder refuses such modules; a stale file still runs).
class UnknownVariant : public Variant {
public:
    // The inherited Restart and Check do nothing and adjust returns the standard buttons, so such
    // a module still gets its kind's usual frame.
    void InitGame(Controller&) override {}
};

}  // namespace

// The base class is initialised before the members, so adjust is called while variant still holds
// the object; only afterwards is it moved into variant_. The variant must not be null.
Controller::Controller(std::shared_ptr<const stage::Timeline> timeline, const ActivityKind& standard,
                       std::string className, std::unique_ptr<Variant> variant)
    : Activity(std::move(timeline), variant->adjust(standard)),
      className_(std::move(className)),
      variant_(std::move(variant)) {}

stage::NodePtr Controller::childPtr(const std::string& name) {
    return Vemora::Games::namedChild(this, name, className_);
}

void Controller::InitGame() {
    // An absent btnIntro and one that is not a clip both give null here and are passed over.
    if (auto* intro =
            dynamic_cast<stage::Clip*>(Vemora::Games::finder::lookUpOptional(this, "btnIntro").get()))
        intro->showFrame(1);
    variant_->InitGame(*this);
}

namespace {

// Every variant of a kind by number.
std::map<std::string, VariantMaker> makersOf(const CourseKind& kind) {
    KindVariants variants = kind.variants();
    std::map<std::string, VariantMaker> makers;
    auto add = [&](const std::string& number, VariantMaker maker) {
        // emplace keeps the entry already there. Rows are added before own-rule classes, so a row
        // wins over a class of the same number, and the clash is logged.
        if (!makers.emplace(number, std::move(maker)).second)
            stage::debuglog::write(kind.className() + ": variant " + number + " is listed twice");
    };
    // The row is captured by copy because the local table is gone once this function returns,
    // while the maker is called later for each module.
    for (const VariantRow& row : variants.rows) add(row.number, [row] { return makeRowVariant(row); });
    for (auto& [number, maker] : variants.own) add(number, std::move(maker));
    return makers;
}

}  // namespace

void registerActivityClasses(module::ClassRegistry& registry) {
    for (const CourseKind& kind : courseKinds()) {
        // Shared ownership lets the registered factory keep the map after this loop iteration has
        // ended.
        auto makers = std::make_shared<const std::map<std::string, VariantMaker>>(makersOf(kind));
        std::vector<std::string> names;
        for (const auto& [name, maker] : *makers) names.push_back(name);
        const std::string className = kind.className();
        const ActivityKind standard = kind.standard;
        registry.add(
            className,
            [makers, className, standard](const module::ClassArgs& args) -> stage::ClipPtr {
                auto it = makers->find(args.variant);
                std::unique_ptr<Variant> variant;
                if (it != makers->end()) {
                    // Each module gets its own variant, so handlers and templates held as members
                    // are not shared between modules.
                    variant = it->second();
                } else {
                    stage::debuglog::write(className + ": unknown variant \"" + args.variant + "\"");
                    variant = std::make_unique<UnknownVariant>();
                }
                return std::make_shared<Controller>(args.timeline, standard, className, std::move(variant));
            },
            names);
    }
}

}  // namespace tally::Codes
