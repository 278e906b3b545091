/*
 * Turns the variant tables into registered classes and passes a controller's set-up, restart and
 * check on to the variant it owns. At registration each table is expanded once into makers and
 * child names by variant number. A factory later looks up the number that a module names, makes a
 * new variant and gives it to a new controller. The variant has its say on the standard buttons
 * before the controller's base class is built, so it must exist first.
 */
#include "Codes/activities/Controller.h"

#include "Vemora/Games/TemplateKit.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

ActivityKind kindFor(ActivityType type, const Variant& variant) {
    return variant.adjust(standardKind(type));
}

struct ActivityClass {
    const char* className;
    ActivityType type;
    KindVariants (*table)();
};

// Each entry holds a function and not a finished table, so the rows are built at registration. A
// new kind needs an entry here and its table function.
constexpr ActivityClass kClasses[] = {
    {"Codes.qingjing", ActivityType::Qingjing, qingjingVariants},
    {"Codes.tanmi1", ActivityType::TanMi1, tanmi1Variants},
    {"Codes.tanmi2", ActivityType::TanMi2, tanmi2Variants},
    {"Codes.game1", ActivityType::Game1, game1Variants},
    {"Codes.game2", ActivityType::Game2, game2Variants},
    {"Codes.game3", ActivityType::Game3, game3Variants},
    {"Codes.game4", ActivityType::Game4, game4Variants},
    {"Codes.game5", ActivityType::Game5, game5Variants},
    {"Codes.baobao", ActivityType::Baobao, baobaoVariants},
};

// A variant that content names but the program does not know: the
// skeleton alone (the builder refuses such modules; a stale file still runs).
class UnknownVariant : public Variant {
public:
    void InitGame(Controller&) override {}
};

}  // namespace

// The variant must not be null, as kindFor() dereferences it. Base classes are initialised before
// members, so the variant is read for the base before variant_ takes over the pointer.
Controller::Controller(std::shared_ptr<const stage::Timeline> timeline, ActivityType type,
                       std::string className, std::unique_ptr<Variant> variant)
    : Activity(std::move(timeline), kindFor(type, *variant)),
      className_(std::move(className)),
      variant_(std::move(variant)) {}

stage::NodePtr Controller::childPtr(const std::string& name) {
    return Vemora::Games::namedChild(this, name, className_);
}

// The pointer does not own the node: the shared pointer behind it is dropped on return, so the
// node lasts just as long as something else, such as its parent, holds it.
stage::Node* Controller::child(const std::string& name) {
    return childPtr(name).get();
}

void Controller::InitGame() {
    // A missing btnIntro, or one that is not a clip, gives null from the cast and is passed over.
    if (auto* intro = dynamic_cast<stage::Clip*>(childByName("btnIntro").get())) intro->showFrame(1);
    variant_->InitGame(*this);
}

std::vector<stage::NodePtr> Controller::family(const std::string& prefix, int count, int first) {
    std::vector<stage::NodePtr> nodes;
    // A missing child leaves no gap: if card1 of card0 to card2 is absent, card2 comes second in
    // the result. Callers that match positions to numbers must allow for this.
    for (int i = first; i < first + count; ++i)
        if (auto node = childPtr(prefix + std::to_string(i))) nodes.push_back(std::move(node));
    return nodes;
}

namespace {

// Every variant of a kind by number, with the children it looks up: the
// standard buttons of its (adjusted) kind and its steps' children.
struct KindEntry {
    std::map<std::string, VariantMaker> makers;
    std::map<std::string, std::vector<std::string>> children;
};

KindEntry entryFor(const ActivityClass& cls) {
    KindVariants variants = cls.table();
    KindEntry entry;
    auto addVariant = [&](const std::string& number, VariantMaker maker, std::vector<std::string> own) {
        // The first entry for a number wins. Rows are added before own-rule classes, so a row "5"
        // keeps its place against a class listed as "5".
        if (entry.makers.count(number)) {
            stage::debuglog::write(std::string(cls.className) + ": variant " + number + " is listed twice");
            return;
        }
        std::vector<std::string> children;
        // A variant is made here just to ask which buttons its adjust() leaves, and is then
        // dropped. This has to happen before the maker is moved into the map below.
        for (StdButton b : kindFor(cls.type, *maker()).buttons) children.emplace_back(buttonName(b));
        children.insert(children.end(), own.begin(), own.end());
        entry.makers.emplace(number, std::move(maker));
        entry.children.emplace(number, std::move(children));
    };
    for (const VariantRow& row : variants.rows) {
        std::vector<std::string> children;
        for (const Step& step : row.steps)
            for (auto& path : stepChildren(step)) children.push_back(std::move(path));
        // The row is copied into the maker, because the table is local to this function while the
        // maker lives on in the registered factory.
        addVariant(
            row.number, [row] { return makeRowVariant(row); }, std::move(children));
    }
    // Own-rule classes bring no steps, so the standard buttons alone are listed as their children.
    for (auto& [number, maker] : variants.own) addVariant(number, std::move(maker), {});
    return entry;
}

}  // namespace

void registerActivityClasses(module::ClassRegistry& registry) {
    for (const ActivityClass& cls : kClasses) {
        // Shared with the factory below, which goes on using the makers after this loop has ended.
        auto entry = std::make_shared<KindEntry>(entryFor(cls));
        std::vector<std::string> names;
        // The map sorts its keys as text, so "10" comes before "2" in the list of names.
        for (const auto& [name, maker] : entry->makers) names.push_back(name);
        const std::string className = cls.className;
        const ActivityType type = cls.type;
        registry.add(
            className,
            [entry, className, type](const module::ClassArgs& args) -> stage::ClipPtr {
                // Numbers are compared as text: "05" does not find variant "5".
                auto it = entry->makers.find(args.variant);
                std::unique_ptr<Variant> variant;
                if (it != entry->makers.end()) {
                    variant = it->second();
                } else {
                    stage::debuglog::write(className + ": unknown variant \"" + args.variant + "\"");
                    variant = std::make_unique<UnknownVariant>();
                }
                return std::make_shared<Controller>(args.timeline, type, className, std::move(variant));
            },
            names, entry->children);
    }
}

}  // namespace tally::Codes
