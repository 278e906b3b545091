/*
 * Reads a capped picture file into memory, checks its opening bytes as PNG and takes the width and
 * height from there; the pixel data is neither decoded nor checked.
 */
#include "builder/PngImage.h"

#include <cstring>

#include "builder/SourceFiles.h"

namespace tally::build {

std::optional<stage::ImageData> readPng(const std::filesystem::path& file, const std::string& id,
                                        std::string& error) {
    stage::ImageData image;
    image.id = id;
    std::string bytes;
    if (std::string problem = readCapped(file, kImageCap, bytes); !problem.empty()) {
        error = problem;
        return std::nullopt;
    }
    image.png.assign(bytes.begin(), bytes.end());
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto& b = image.png;
    // 33 bytes are the signature (8) plus the whole IHDR chunk: length 4, type 4, data 13,
    // checksum 4. The size test runs first, so memcmp and be32 stay inside the buffer.
    if (b.size() < 33 || std::memcmp(b.data(), kSignature, 8) != 0 ||
        std::memcmp(b.data() + 12, "IHDR", 4) != 0) {
        error = "not a PNG file";
        return std::nullopt;
    }
    auto be32 = [&](size_t at) {
        return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) |
               (std::uint32_t(b[at + 2]) << 8) | std::uint32_t(b[at + 3]);
    };
    std::uint32_t w = be32(16), h = be32(20);
    // The upper limit also keeps both casts to int lossless.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        error = "PNG size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range";
        return std::nullopt;
    }
    image.width = static_cast<int>(w);
    image.height = static_cast<int>(h);
    return image;
}

}  // namespace tally::build
