// Sounds embedded in loaded modules, found by the id that their SoundRef
// carries ("<module name>#<sound name>"). The sound systems of the media and
// headless hosts look them up when a timeline plays one. An entry lives as
// long as some module data that holds the sound is alive.
#pragma once

#include <memory>
#include <string>

#include "module/ModuleData.h"

namespace tally::module {

std::string embeddedSoundId(const std::string& moduleName, const std::string& soundName);

// Makes the module's sounds findable under `moduleName`.
void registerEmbeddedSounds(const std::shared_ptr<const ModuleData>& data, const std::string& moduleName);

// The sound, or null when no live module holds it.
const SoundDef* findEmbeddedSound(const std::string& id);

}  // namespace tally::module
