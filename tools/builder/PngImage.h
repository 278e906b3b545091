// PNG pictures of the content: the builder decodes each one whole, so a
// damaged picture is an error at build time, and embeds the file's bytes as
// they are.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "stage/Leaves.h"

namespace tally::build {

// Nothing, with `error` set, when the file is unreadable, not a PNG or
// does not decode ("the PNG cannot be decoded: the file ends before the
// picture does").
std::optional<stage::ImageData> readPng(const std::filesystem::path& file, const std::string& id,
                                        std::string& error);

}  // namespace tally::build
