// Small modules built in code for the module-layer tests and benchmarks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "module/ModuleData.h"

namespace tally::module::testing {

// A placement with the identity matrix, no colour transform, visible.
PlacementDef place(PlacementDef::Kind kind, std::uint32_t ref, std::uint32_t key, std::string name = "");

// A module with one of everything: nested symbols, every placement kind,
// labels, frame sounds, colour transforms, hidden placements, every path
// segment and paint kind, a stroke, a text and an image.
ModuleData richModule();

// Root symbol "main" (class "Clip") with `frames` empty frames; frame 1
// plays the sound "jingle" when `withSound`.
ModuleData plainModule(int frames = 1, bool withSound = false);

// A fresh empty folder below the system's temporary folder.
std::filesystem::path freshDir(const std::string& name);

void writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

}  // namespace tally::module::testing
