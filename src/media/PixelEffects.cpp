/*
 * Recolours images and builds glows directly on 32-bit premultiplied pixels. `applyTint` changes
 * an image in place, while `makeGlow` blurs the image's alpha with repeated box passes and colours
 * the result on a new surface. `glowRadius` turns a blur size into the radius of a pass, and
 * `glowSpread` tells how far all passes together reach. Direct pixel access is framed by a flush
 * before and a dirty mark after, so Cairo and the memory agree.
 */
#include "media/PixelEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tally::media {
namespace {

// Rounds before clamping, so 254.6 gives 255 and negative values give 0.
std::uint8_t clampByte(double v) {
    return std::uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

// One box pass along rows (step 1) or columns (step = width) of `in`, with
// zeros beyond the edges.
void boxPass(const std::vector<float>& in, std::vector<float>& out, int width, int height, int radius,
             bool horizontal) {
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const std::size_t step = horizontal ? 1 : std::size_t(width);
    const float norm = 1.0f / float(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        const std::size_t base = horizontal ? std::size_t(line) * width : std::size_t(line);
        // Reading zeros outside the line lets the blur fade out at the borders.
        auto at = [&](int i) { return (i < 0 || i >= length) ? 0.0f : in[base + std::size_t(i) * step]; };
        float sum = 0;
        // The window sum is built once and then slides, adding the entering value and dropping the
        // leaving one, so the cost per pixel does not grow with the radius. With radius 1, the row
        // 0, 3, 0 keeps the sum 3 throughout and comes out as 1, 1, 1.
        for (int i = -radius; i <= radius; ++i) sum += at(i);
        for (int i = 0; i < length; ++i) {
            out[base + std::size_t(i) * step] = sum * norm;
            sum += at(i + radius + 1) - at(i - radius);
        }
    }
}

}  // namespace

void applyTint(cairo_surface_t* image, const stage::Tint& ct) {
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    if (!data) return;
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t px = row[x];
            const double a = px >> 24;
            // A clear pixel has no straight colour to recover and would divide by zero; it stays
            // clear even with a positive alpha offset.
            if (a == 0) continue;
            const double r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
            // Straight colour of the pixel, transformed, then premultiplied by the new alpha.
            const double na = clampByte(a * ct.alphaMultiplier + ct.alphaOffset);
            // A half-clear red pixel (alpha 128, red 128) has straight red 255; an alpha
            // multiplier of 0.5 makes the new alpha 64, and the stored red becomes 255 * 64 / 255
            // = 64.
            const double k = na / 255.0;
            const double nr = clampByte(r * 255.0 / a * ct.redMultiplier + ct.redOffset) * k;
            const double ng = clampByte(g * 255.0 / a * ct.greenMultiplier + ct.greenOffset) * k;
            const double nb = clampByte(b * 255.0 / a * ct.blueMultiplier + ct.blueOffset) * k;
            row[x] = std::uint32_t(na) << 24 | std::uint32_t(clampByte(nr)) << 16 |
                     std::uint32_t(clampByte(ng)) << 8 | clampByte(nb);
        }
    }
    cairo_surface_mark_dirty(image);
}

int glowRadius(double blur, double scale) {
    const double box = blur * scale;
    // Written as a negation so that NaN also gives 0.
    if (!(box > 1)) return 0;
    // Inverts the window width 2 * radius + 1: a box of 7 pixels gives radius 3, and so does 6, as
    // 2.5 rounds up.
    return int(std::lround((box - 1) / 2));
}

int glowSpread(double blur, double scale, int quality) {
    // Each pass widens the glow by one radius, so radius 3 at quality 3 reaches 9 pixels.
    return glowRadius(blur, scale) * std::max(quality, 1);
}

// The result has the size of `image` and the caller must destroy it. Glow past the border is cut
// off, so the image needs a clear margin around its art.
cairo_surface_t* makeGlow(cairo_surface_t* image, const stage::Glow& glow, int radiusX, int radiusY) {
    cairo_surface_flush(image);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (!data || width <= 0 || height <= 0 || cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) return out;

    // Only coverage enters the blur; the image's own colours play no part.
    std::vector<float> mask(std::size_t(width) * height), tmp(mask.size());
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < width; ++x) mask[std::size_t(y) * width + x] = float(row[x] >> 24) / 255.0f;
    }
    for (int pass = 0; pass < std::max(glow.quality, 1); ++pass) {
        // A pass rereads its input behind the write position, so it needs a second buffer; the
        // swap puts the result back into `mask`. Radius 0 leaves that direction sharp.
        if (radiusX > 0) {
            boxPass(mask, tmp, width, height, radiusX, true);
            mask.swap(tmp);
        }
        if (radiusY > 0) {
            boxPass(mask, tmp, width, height, radiusY, false);
            mask.swap(tmp);
        }
    }

    const double cr = (glow.color >> 16) & 0xFF, cg = (glow.color >> 8) & 0xFF, cb = glow.color & 0xFF;
    const double glowAlpha = std::clamp(glow.alpha, 0.0, 1.0);
    unsigned char* outData = cairo_image_surface_get_data(out);
    const int outStride = cairo_image_surface_get_stride(out);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(outData + std::size_t(y) * outStride);
        for (int x = 0; x < width; ++x) {
            // Strength is capped at full cover before alpha applies, so alpha stays the ceiling: a
            // mask of 0.25 at strength 2 and alpha 0.5 gives 0.25, and no strength lifts it above
            // 0.5.
            const double cover = std::min(1.0, mask[std::size_t(y) * width + x] * glow.strength) * glowAlpha;
            const double a = std::round(cover * 255.0);
            const double k = a / 255.0;
            // The colour is scaled by the rounded alpha, so no channel exceeds it, as
            // premultiplied pixels require.
            row[x] = std::uint32_t(a) << 24 | std::uint32_t(clampByte(cr * k)) << 16 |
                     std::uint32_t(clampByte(cg * k)) << 8 | clampByte(cb * k);
        }
    }
    cairo_surface_mark_dirty(out);
    return out;
}

}  // namespace tally::media
