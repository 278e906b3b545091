/*
 * Decodes PNG bytes held in memory into Cairo surfaces and keeps the result under the image's id,
 * owning it until `keepOnly` or the destructor lets it go. Lookups go by id alone, so new bytes
 * under a known id are not decoded. A failed decode is stored as null, hence the null checks
 * before surfaces are destroyed.
 */
#include "media/ImageCache.h"

#include <cstring>

#include "stage/Services.h"

namespace tally::media {
namespace {

struct ByteReader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

// Cairo calls this for successive pieces of the PNG. `at` stays within the size, so the
// subtraction cannot wrap; a request past the end copies nothing and ends the decode.
cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<ByteReader*>(closure);
    if (r->bytes->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

ImageCache::~ImageCache() {
    for (auto& [id, surface] : surfaces_)
        if (surface) cairo_surface_destroy(surface);
}

void ImageCache::keepOnly(const std::unordered_set<std::string>& ids) {
    for (auto it = surfaces_.begin(); it != surfaces_.end();) {
        if (ids.count(it->first)) {
            ++it;
            continue;
        }
        if (it->second) cairo_surface_destroy(it->second);
        it = surfaces_.erase(it);
    }
}

cairo_surface_t* ImageCache::surfaceFor(const stage::ImageData& image) {
    auto it = surfaces_.find(image.id);
    if (it != surfaces_.end()) return it->second;
    ByteReader reader{&image.png};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readBytes, &reader);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // Said once: the image is remembered as unreadable and not tried again.
        stage::debuglog::write("image " + image.id + ": the PNG cannot be decoded (" +
                               cairo_status_to_string(cairo_surface_status(surface)) + "), nothing is drawn");
        cairo_surface_destroy(surface);
        surface = nullptr;
    }
    surfaces_.emplace(image.id, surface);
    return surface;
}

}  // namespace tally::media
