// Decoded images, one Cairo surface per image id, decoded on first use.
#pragma once

#include <cairo.h>

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "stage/Leaves.h"

namespace tally::media {

class ImageCache {
public:
    ImageCache() = default;
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;
    ~ImageCache();

    // The decoded image, or null when its bytes are not a readable PNG
    // (remembered, so a bad image is tried once).
    cairo_surface_t* surfaceFor(const stage::ImageData& image);
    std::size_t size() const { return surfaces_.size(); }
    // Drops the decoded images whose ids are not in `ids`.
    void keepOnly(const std::unordered_set<std::string>& ids);

private:
    std::unordered_map<std::string, cairo_surface_t*> surfaces_;
};

}  // namespace tally::media
