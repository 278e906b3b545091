// The pixels under a dragged node, kept in square tiles while it moves.
//
// A dragged tile damages its old and new places every frame; what lies
// beneath it (the background, cards, pictures) has not changed, so instead
// of drawing that art again the renderer copies it from here. A tile is
// drawn once, the first time the damage reaches it, and kept until
// something under the dragged node changes there (`forget`), another node
// is dragged or the host lets it go (`clear`). The tiles kept are capped; the least recently used go
// first.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "media/PixelBox.h"

namespace tally::media {

class Backdrop {
public:
    static constexpr int kTileSize = 128;         // pixels on a side
    static constexpr std::size_t kMaxTiles = 64;  // 4 MB of pixels at most

    // Draws what lies under the dragged node into `cr`, clipped to `area`
    // (surface pixels; `cr` draws in surface pixels).
    using DrawBelow = std::function<void(cairo_t* cr, const PixelBox& area)>;

    // Copies the backdrop into `target` wherever the clip of `target` and
    // `boxes` meet, drawing the tiles it does not hold yet with `below`.
    // `surface` is the target's whole area. Returns false (nothing copied)
    // when a tile cannot be made.
    bool paint(cairo_t* target, const std::vector<PixelBox>& boxes, const PixelBox& surface,
               const DrawBelow& below);
    // Drops the tiles that meet `boxes`: the art under them changed.
    void forget(const std::vector<PixelBox>& boxes);
    void clear() { tiles_.clear(); }
    std::size_t tiles() const { return tiles_.size(); }
    // Tiles drawn so far, for the tests and benchmarks.
    std::uint64_t made() const { return made_; }

private:
    struct SurfaceUnref {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    struct Tile {
        int column = 0, row = 0;
        PixelBox area;
        std::unique_ptr<cairo_surface_t, SurfaceUnref> pixels;
        std::uint64_t used = 0;
    };

    Tile* tileAt(int column, int row);
    Tile* makeTile(int column, int row, const PixelBox& surface, const DrawBelow& below);

    std::vector<std::unique_ptr<Tile>> tiles_;      // held by pointer: a paint keeps pointers to them
    cairo_format_t format_ = CAIRO_FORMAT_INVALID;  // the target's, so a copy is a plain blit
    std::uint64_t paints_ = 0;
    std::uint64_t made_ = 0;
};

}  // namespace tally::media
