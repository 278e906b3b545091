// Compares a rectangle of two X window dumps (xwd files of 24-bit colour
// screens): prints how many pixels in it differ (by more than TOLERANCE
// levels in a channel, 0 when not given), and how many of the second dump
// are not black. Used by the end-to-end tests to see that the window drew,
// that a click changed the picture, and that a drag left the picture a full
// redraw gives.
//
//   xwd_region BEFORE.xwd AFTER.xwd X Y WIDTH HEIGHT [TOLERANCE]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Dump {
    std::uint32_t width = 0, height = 0, bytesPerLine = 0, bytesPerPixel = 0;
    bool msbFirst = false;
    std::vector<std::uint8_t> pixels;

    std::uint32_t at(std::uint32_t x, std::uint32_t y) const {
        const std::uint8_t* p = &pixels[std::size_t(y) * bytesPerLine + std::size_t(x) * bytesPerPixel];
        std::uint32_t v = 0;
        for (std::uint32_t i = 0; i < bytesPerPixel; ++i)
            v |= std::uint32_t(p[i]) << (8 * (msbFirst ? bytesPerPixel - 1 - i : i));
        return v & 0xFFFFFF;
    }
};

std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t field) {
    const std::size_t i = field * 4;
    return std::uint32_t(b[i]) << 24 | std::uint32_t(b[i + 1]) << 16 | std::uint32_t(b[i + 2]) << 8 |
           b[i + 3];
}

std::optional<Dump> read(const char* file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 100) {
        error = std::string(file) + ": not an xwd file";
        return std::nullopt;
    }
    const std::uint32_t headerSize = be32(b, 0), version = be32(b, 1), format = be32(b, 2);
    Dump d;
    d.width = be32(b, 4);
    d.height = be32(b, 5);
    d.msbFirst = be32(b, 7) == 1;
    const std::uint32_t bitsPerPixel = be32(b, 11);
    d.bytesPerLine = be32(b, 12);
    const std::uint32_t colours = be32(b, 19);
    // Pixels are packed (3 or 4 bytes); lines may be padded beyond that.
    d.bytesPerPixel = bitsPerPixel / 8;
    if (version != 7 || format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) ||
        d.bytesPerLine < d.width * d.bytesPerPixel) {
        error = std::string(file) + ": only 24/32-bit ZPixmap xwd files are read";
        return std::nullopt;
    }
    const std::size_t start = std::size_t(headerSize) + std::size_t(colours) * 12;
    const std::size_t size = std::size_t(d.bytesPerLine) * d.height;
    if (b.size() < start + size) {
        error = std::string(file) + ": truncated";
        return std::nullopt;
    }
    d.pixels.assign(b.begin() + std::ptrdiff_t(start), b.begin() + std::ptrdiff_t(start + size));
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7 && argc != 8) {
        std::cerr << "usage: xwd_region BEFORE.xwd AFTER.xwd X Y WIDTH HEIGHT [TOLERANCE]\n";
        return 2;
    }
    std::string error;
    const auto before = read(argv[1], error);
    const auto after = before ? read(argv[2], error) : std::nullopt;
    if (!after) {
        std::cerr << "xwd_region: " << error << "\n";
        return 2;
    }
    const long x0 = std::stol(argv[3]), y0 = std::stol(argv[4]);
    const long x1 = x0 + std::stol(argv[5]), y1 = y0 + std::stol(argv[6]);
    const int tolerance = argc == 8 ? std::stoi(argv[7]) : 0;
    const auto differ = [tolerance](std::uint32_t a, std::uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return true;
        return false;
    };
    long changed = 0, drawn = 0;
    for (long y = std::max(0L, y0); y < std::min<long>(y1, after->height); ++y) {
        for (long x = std::max(0L, x0); x < std::min<long>(x1, after->width); ++x) {
            if (y < long(before->height) && x < long(before->width) &&
                differ(before->at(x, y), after->at(x, y)))
                ++changed;
            if (after->at(x, y) != 0) ++drawn;
        }
    }
    std::printf("changed %ld drawn %ld\n", changed, drawn);
    return 0;
}
