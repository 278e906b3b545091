// Reads module files (docs/module-format.md). Every input is checked: a
// truncated, corrupt or inconsistent file gives an error text, never a
// crash, and nothing is allocated beyond what the file's size allows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "module/ModuleData.h"

namespace tally::module {

struct ModuleReadResult {
    std::shared_ptr<ModuleData> data;  // null when the input was rejected
    std::string error;                 // what is wrong ("" when read)
    bool ok() const { return data != nullptr; }
};

// `sourceName` (as content names the module, e.g. "Volume6/lession1/game1.tmod")
// is put in front of image ids ("<sourceName>#<id>") so that renderer caches
// keep images of different modules apart; "" keeps the ids as stored.
ModuleReadResult readModule(std::span<const std::uint8_t> bytes, const std::string& sourceName = "");
ModuleReadResult readModuleFile(const std::filesystem::path& file, const std::string& sourceName = "");

}  // namespace tally::module
