// The media services a headless run uses: real text metrics, real sound
// lengths and screenshots, with no window and no sound device.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "stage/Stage.h"

namespace tally::host {

// Installs the media layer's text measurer, so bounds match what is drawn,
// after saying on standard error when the course's font is missing.
void installTextMeasurer();

// Decoded length of MP3 data or an MP3 file in ms; nullopt when the file is
// missing or the data cannot be decoded.
std::optional<double> mp3LengthMs(const std::vector<std::uint8_t>& mp3);
std::optional<double> mp3FileLengthMs(const std::filesystem::path& file);

// Renders the stage at its own size into a PNG; "" or what went wrong.
std::string writeScreenshot(const stage::Stage& stage, const std::string& file);

}  // namespace tally::host
