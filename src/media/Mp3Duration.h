// Decoded length of MP3 data, read with libmpg123 (every frame scanned, so
// files without a length header are measured right too).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tally::media {

// Milliseconds of audio, or nothing when the bytes are not MP3 audio.
std::optional<double> mp3DurationMs(const std::vector<std::uint8_t>& bytes);
std::optional<double> mp3DurationMs(const std::uint8_t* data, std::size_t size);
// The same for a file; nothing when it cannot be read.
std::optional<double> mp3FileDurationMs(const std::filesystem::path& path);

// The whole file, or nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path);

}  // namespace tally::media
