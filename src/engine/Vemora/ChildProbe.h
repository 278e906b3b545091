// What a class looks up among its children, seen through the finder
// (Games/TemplateKit.h): the probe makes the class on an empty root, puts it
// on a stage of its own, lets its first frame run, presses its check and
// restart buttons, and gives it every child it asked for, again and again
// until it asks for nothing new (children inside children are found only
// once their parents exist). The content builder refuses a module that
// lacks a child its class needs; the tests build their boards from it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include "module/ClassRegistry.h"

namespace tally::Vemora {

struct LookedUp {
    // Paths below the root ("btn0/txt"), each with its parents ("btn0").
    std::set<std::string> required;
    // Children the class uses when content has them (`btnRotate`).
    std::set<std::string> optional;
};

// One probe of `className` made for `variant`; nothing for a class the
// registry cannot make.
LookedUp probeChildren(const module::ClassRegistry& registry, const std::string& className,
                       const std::string& variant);

// The probes of one registry, each made once.
class ChildProbe {
public:
    explicit ChildProbe(const module::ClassRegistry& registry) : registry_(registry) {}
    const LookedUp& of(const std::string& className, const std::string& variant);

private:
    const module::ClassRegistry& registry_;
    std::map<std::pair<std::string, std::string>, LookedUp> made_;
};

}  // namespace tally::Vemora
