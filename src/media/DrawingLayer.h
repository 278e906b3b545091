// The pixels of one drawing node, kept between frames. Its commands only
// grow until a clear, so each frame strokes only the segments added since
// the last one onto the kept layer.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "media/PixelBox.h"
#include "stage/Leaves.h"

namespace tally::media {

class DrawingLayer {
public:
    DrawingLayer() = default;
    DrawingLayer(const DrawingLayer&) = delete;
    DrawingLayer& operator=(const DrawingLayer&) = delete;
    ~DrawingLayer();

    // Whether `update` can add to the present pixels (same placement, no
    // clear since), rather than start again.
    bool canAppend(const stage::Graphics& g, const stage::Matrix& m) const;
    // Brings the layer up to date at device matrix `m`, within `limit`
    // (the output surface). Returns the pixels that changed.
    PixelBox update(const stage::Graphics& g, const stage::Matrix& m, const PixelBox& limit);
    // Everything drawn so far, in device pixels.
    const PixelBox& box() const { return inked_; }
    // Paints the layer in device space (the context's matrix is ignored).
    void paint(cairo_t* cr, double alpha) const;

private:
    void reset();
    void ensureCovers(const PixelBox& box, const PixelBox& limit);

    cairo_surface_t* surface_ = nullptr;
    PixelBox extent_;  // device pixels the surface covers
    PixelBox inked_;
    std::uint64_t generation_ = 0;
    std::size_t drawn_ = 0;
    stage::Matrix m_;
    bool started_ = false;
    // Pen and style after the last drawn command.
    stage::Point pen_;
    double thickness_ = 0;
    std::uint32_t rgb_ = 0;
    double alpha_ = 1;
    bool styled_ = false;
};

}  // namespace tally::media
