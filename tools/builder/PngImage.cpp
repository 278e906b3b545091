/*
 * Checks that a picture file decodes and returns its own bytes together with the width and height
 * that libpng found. readPng reads the file under a cap and tests the signature, then decode runs
 * the bytes through libpng from memory and drops the pixels. libpng leaves a failed call by a
 * jump, so its callbacks and decode share one Input, which carries the read position and the error
 * text across that jump.
 */
#include "builder/PngImage.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "builder/SourceFiles.h"

namespace tally::build {

namespace {

constexpr std::uint32_t kMaxSide = 16384;

struct Input {
    const std::uint8_t* data;
    size_t size;
    size_t at = 0;
    char message[160] = "";
};

void readInput(png_structp png, png_bytep out, png_size_t n) {
    auto* in = static_cast<Input*>(png_get_io_ptr(png));
    // `at` never passes `size`, so the subtraction cannot wrap, as adding `n` to `at` might. With
    // 10 bytes left, a request for 12 ends here, since png_error does not return.
    if (n > in->size - in->at) png_error(png, "the file ends before the picture does");
    std::memcpy(out, in->data + in->at, n);
    in->at += n;
}

void onError(png_structp png, png_const_charp message) {
    auto* in = static_cast<Input*>(png_get_error_ptr(png));
    // Text over 159 characters is cut and still ends in a zero.
    std::snprintf(in->message, sizeof in->message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Decodes the whole picture, row by row (a picture of any size costs one
// row of memory), and the chunks after it. "" when it decodes, else what
// the decoder found wrong.
std::string decode(const std::vector<std::uint8_t>& bytes, std::uint32_t& width, std::uint32_t& height) {
    Input in{bytes.data(), bytes.size()};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &in, onError, onWarning);
    if (!png) return "the PNG decoder could not start";
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row;
    std::string problem;
    // Nothing that owns memory is made or resized between a setjmp and the
    // jump back to it.
    if (!info || setjmp(png_jmpbuf(png))) {
        problem = info ? in.message : "the PNG decoder could not start";
    } else {
        png_set_read_fn(png, &in, readInput);
        png_read_info(png, info);
        width = png_get_image_width(png, info);
        height = png_get_image_height(png, info);
    }
    // No transformation is requested, so this row size also holds for the reads below.
    const size_t rowBytes = problem.empty() ? png_get_rowbytes(png, info) : 0;
    if (problem.empty() && (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide))
        problem = "size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range (1 .. " +
                  std::to_string(kMaxSide) + " a side)";
    if (problem.empty()) row.resize(rowBytes);
    if (problem.empty()) {
        // Sets a new jump target, so an error in the rows or the closing chunks lands here and not
        // in the header's branch.
        if (setjmp(png_jmpbuf(png))) {
            problem = in.message;
        } else {
            // An interlaced picture takes 7 passes over all rows, any other takes 1. The passes
            // can share one row buffer because the pixels are not kept.
            const int passes = png_set_interlace_handling(png);
            png_read_update_info(png, info);
            for (int pass = 0; pass < passes; ++pass)
                for (std::uint32_t y = 0; y < height; ++y) png_read_row(png, row.data(), nullptr);
            png_read_end(png, nullptr);
        }
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return problem;
}

}  // namespace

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
    // The size test comes first so that memcmp stays inside a short file.
    if (image.png.size() < 8 || std::memcmp(image.png.data(), kSignature, 8) != 0) {
        error = "not a PNG file";
        return std::nullopt;
    }
    std::uint32_t w = 0, h = 0;
    if (std::string problem = decode(image.png, w, h); !problem.empty()) {
        error = "the PNG cannot be decoded: " + problem;
        return std::nullopt;
    }
    image.width = static_cast<int>(w);
    image.height = static_cast<int>(h);
    return image;
}

}  // namespace tally::build
