// The pixels of one drawing node, kept between frames. Its commands only
// grow until a clear. Each run of segments (from a move or a style change
// to the next) is one stroked polyline with round joins; finished runs are
// stroked once onto the kept layer, and only the run still being drawn is
// stroked at paint time, so a frame that adds a segment costs one run, not
// the whole drawing, and looks the same as a drawing stroked at once.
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
    bool canAppend(const stage::Strokes& g, const stage::Matrix& m) const;
    // Brings the layer up to date at device matrix `m`, within `limit`
    // (the output surface). Returns the pixels that changed.
    PixelBox update(const stage::Strokes& g, const stage::Matrix& m, const PixelBox& limit);
    // Everything drawn so far, in device pixels.
    const PixelBox& box() const { return inked_; }
    // Paints the finished runs, then strokes the open one, in device space
    // (the context's matrix is ignored).
    void paint(cairo_t* cr, const stage::Strokes& g) const;

private:
    struct Run {
        std::size_t first = 0;  // first LineTo of the run in the commands
        std::size_t end = 0;    // one past its last
        stage::Point start;
        double thickness = 0;
        std::uint32_t rgb = 0;
        double alpha = 1;
        bool styled = false;
    };
    void reset();
    void ensureCovers(const PixelBox& box, const PixelBox& limit);
    void stroke(cairo_t* cr, const stage::Strokes& g, const Run& run) const;

    cairo_surface_t* surface_ = nullptr;
    PixelBox extent_;  // device pixels the surface covers
    PixelBox inked_;
    std::uint64_t generation_ = 0;
    std::size_t drawn_ = 0;
    stage::Matrix m_;
    bool started_ = false;
    stage::Point pen_;  // after the last command seen
    Run open_;          // the run that may still grow
};

}  // namespace tally::media
