// Classes compiled into the program that content symbols may name.
// Content never carries code: a symbol's class name picks a factory here.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "stage/Clip.h"

namespace tally::module {

struct ClassArgs {
    std::shared_ptr<const stage::Timeline> timeline;
    std::string variant;  // the module's variant, for its root class
};

using ClassFactory = std::function<stage::ClipPtr(const ClassArgs&)>;

class ClassRegistry {
public:
    // "Clip" (a plain clip) is always known.
    ClassRegistry();
    void add(const std::string& className, ClassFactory factory, std::vector<std::string> variants = {});
    bool knows(const std::string& className) const;
    // Known variants of a class (empty when it has none).
    const std::vector<std::string>& variants(const std::string& className) const;
    // Null for an unknown class.
    stage::ClipPtr create(const std::string& className, const ClassArgs& args) const;
    std::vector<std::string> classNames() const;

    // The registry of the runtime in use (stage/Runtime.h); the program
    // fills it at start.
    static ClassRegistry& global();

private:
    struct Entry {
        ClassFactory factory;
        std::vector<std::string> variants;
    };
    std::map<std::string, Entry> classes_;
};

}  // namespace tally::module
