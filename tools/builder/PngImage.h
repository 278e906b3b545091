// PNG pictures of the content: the builder embeds the file's bytes as they
// are and reads only the size from the header.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "stage/Leaves.h"

namespace tally::build {

// Nothing, with `error` set, when the file is unreadable or not a PNG.
std::optional<stage::ImageData> readPng(const std::filesystem::path& file, const std::string& id,
                                        std::string& error);

}  // namespace tally::build
