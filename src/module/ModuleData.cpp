/*
 * Finds a symbol by name, going through the list in order.
 */
#include "module/ModuleData.h"

namespace tally::module {

const SymbolDef* ModuleData::findSymbol(const std::string& name) const {
    for (const auto& s : symbols)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace tally::module
