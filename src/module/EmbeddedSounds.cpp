#include "module/EmbeddedSounds.h"

#include <algorithm>
#include <map>
#include <vector>

namespace tally::module {
namespace {

// Several loads of the same module give several live copies under one id;
// any of them will do, as they were read from the same file.
std::map<std::string, std::vector<std::weak_ptr<const SoundDef>>>& table() {
    static std::map<std::string, std::vector<std::weak_ptr<const SoundDef>>> sounds;
    return sounds;
}

void dropExpired(std::vector<std::weak_ptr<const SoundDef>>& entries) {
    std::erase_if(entries, [](const auto& w) { return w.expired(); });
}

}  // namespace

std::string embeddedSoundId(const std::string& moduleName, const std::string& soundName) {
    return moduleName + "#" + soundName;
}

void registerEmbeddedSounds(const std::shared_ptr<const ModuleData>& data, const std::string& moduleName) {
    for (const auto& sound : data->sounds) {
        auto& entries = table()[embeddedSoundId(moduleName, sound.name)];
        dropExpired(entries);
        if (std::any_of(entries.begin(), entries.end(),
                        [&](const auto& w) { return w.lock().get() == &sound; }))
            continue;
        // Shares ownership with the module data: the entry lives while it does.
        entries.push_back(std::shared_ptr<const SoundDef>(data, &sound));
    }
}

const SoundDef* findEmbeddedSound(const std::string& id) {
    auto it = table().find(id);
    if (it == table().end()) return nullptr;
    dropExpired(it->second);
    if (it->second.empty()) {
        table().erase(it);
        return nullptr;
    }
    // The module data stays alive through whoever holds it; the pointer is
    // good until that module is released.
    return it->second.front().lock().get();
}

}  // namespace tally::module
