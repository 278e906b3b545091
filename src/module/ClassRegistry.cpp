/*
 * Keeps factories and variant lists in one map keyed by class name. Lookups of a name that was not
 * added give false, an empty list or null, and leave the map unchanged.
 */
#include "module/ClassRegistry.h"

#include "stage/Runtime.h"

namespace tally::module {

ClassRegistry::ClassRegistry() {
    add("Clip", [](const ClassArgs& args) { return std::make_shared<stage::Clip>(args.timeline); });
}

void ClassRegistry::add(const std::string& className, ClassFactory factory,
                        std::vector<std::string> variants) {
    // Adding a name again replaces both its factory and its variants, "Clip" included.
    classes_[className] = Entry{std::move(factory), std::move(variants)};
}

bool ClassRegistry::knows(const std::string& className) const {
    return classes_.count(className) != 0;
}

const std::vector<std::string>& ClassRegistry::variants(const std::string& className) const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::vector<std::string> none;
    auto it = classes_.find(className);
    return it == classes_.end() ? none : it->second.variants;
}

stage::ClipPtr ClassRegistry::create(const std::string& className, const ClassArgs& args) const {
    auto it = classes_.find(className);
    // Calling an empty std::function would throw, so a name can be known and still create null.
    if (it == classes_.end() || !it->second.factory) return nullptr;
    return it->second.factory(args);
}

std::vector<std::string> ClassRegistry::classNames() const {
    std::vector<std::string> names;
    names.reserve(classes_.size());
    // The map's order makes the names come out sorted.
    for (const auto& [name, entry] : classes_) names.push_back(name);
    return names;
}

ClassRegistry& ClassRegistry::global() {
    return stage::Runtime::current().get<ClassRegistry>();
}

}  // namespace tally::module
