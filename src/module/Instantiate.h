// Turns module data into display trees. Every symbol gets one shared
// timeline and one factory; a factory makes a fresh instance of its symbol
// at frame 1 each time it is asked, so a copy made later ("a new clip of
// the same kind") comes from the same factory as the original.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "module/ClassRegistry.h"
#include "module/ModuleData.h"
#include "stage/Clip.h"
#include "stage/Scope.h"

namespace tally::module {

class ModuleInstantiator {
public:
    // `moduleName` names the module in sound ids and log lines (the path
    // content used to load it). `scope` is the scope of this load: every
    // clip made from one of the module's symbols carries it, so the clips
    // stop with it wherever they stand. The registry must outlive the
    // clips made here.
    ModuleInstantiator(std::shared_ptr<const ModuleData> data, const ClassRegistry& registry,
                       stage::ScopePtr scope, std::string moduleName);

    // Factory of the named symbol; null when the module has no such symbol.
    stage::ChildFactoryPtr factory(const std::string& symbolName) const;
    stage::ChildFactoryPtr rootFactory() const { return root_; }
    // A new instance of the root symbol: its class made with the module's
    // variant, its frame 1 built, the scope set on it.
    stage::ClipPtr instantiateRoot() const;

    const std::shared_ptr<const ModuleData>& data() const { return data_; }
    const stage::ScopePtr& scope() const { return scope_; }

private:
    std::shared_ptr<const ModuleData> data_;
    stage::ScopePtr scope_;
    std::vector<stage::ChildFactoryPtr> symbols_;  // by symbol index
    stage::ChildFactoryPtr root_;
};

}  // namespace tally::module
