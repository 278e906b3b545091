// Writes module files (docs/module-format.md). The writer stores what it is
// given; `validateModule` tells beforehand whether the reader will accept it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "module/ModuleData.h"

namespace tally::module {

std::vector<std::uint8_t> writeModule(const ModuleData& data);
// Returns "" on success, else what went wrong.
std::string writeModuleFile(const ModuleData& data, const std::filesystem::path& file);

}  // namespace tally::module
