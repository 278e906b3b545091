// Reading the files that content sources name. Sources are written by many
// hands and may be wrong in any way, so a read never blocks, never follows
// a device or a pipe and never takes more than a stated size: each kind of
// file has a cap well above what the course needs, and a file beyond it is
// an error, not an allocation.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tally::build {

struct FileCap {
    std::uintmax_t bytes;
    const char* what;  // "a module source", for messages
};

inline constexpr std::uintmax_t kMiB = 1024 * 1024;
inline constexpr FileCap kSourceCap{4 * kMiB, "a module source"};
inline constexpr FileCap kArtCap{16 * kMiB, "an SVG art file"};
inline constexpr FileCap kImageCap{16 * kMiB, "a PNG image"};
inline constexpr FileCap kSoundCap{32 * kMiB, "an MP3 sound"};
inline constexpr FileCap kScriptCap{1 * kMiB, "a sound script"};
// Every other file the builder reads (tables, stamps, the cache).
inline constexpr FileCap kAnyFileCap{256 * kMiB, "a file"};

// Reads the whole of `file` into `out`. Returns "" or why it cannot:
// "does not exist", "is not a regular file (a folder, device or pipe)",
// "is 40 MB, more than the 16 MB an SVG art file may have", "cannot be read".
std::string readCapped(const std::filesystem::path& file, const FileCap& cap, std::string& out);

// A source line shown in a message: bytes that are not printable UTF-8
// (NUL, control characters, broken sequences) as \xNN, so the message
// itself stays one clean line.
std::string escapedLine(std::string_view line);
// Whether `text` is valid UTF-8 free of NUL bytes.
bool cleanUtf8(std::string_view text);
// "" for a clean line, else the message that reports it, the line escaped:
// "a NUL byte in the line: ab\x00c".
std::string damagedLine(std::string_view line);

}  // namespace tally::build
