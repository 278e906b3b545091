/*
 * Keeps drawn pieces of what lies below as square tiles, and repaints damaged boxes by copying
 * from them. paint() finds or makes each tile that the boxes touch, and only then copies the parts
 * to the target. A tile is drawn once through the `below` callback and reused until it is evicted,
 * the target's format changes or forget() drops it. So forget() must be called for areas whose
 * content below has changed, or paint() goes on showing the old picture.
 */
#include "media/Backdrop.h"

#include <algorithm>
#include <cmath>

namespace tally::media {

namespace {

struct TileSpan {
    int first = 0, last = -1;  // columns or rows, inclusive
};

// The end is exclusive. A box from half a tile to exactly two tiles gives floor(0.5) = 0 and
// ceil(2) - 1 = 1, so columns 0 and 1; without the -1 it would take in column 2, which it only
// touches.
TileSpan span(double from, double to) {
    return {int(std::floor(from / Backdrop::kTileSize)), int(std::ceil(to / Backdrop::kTileSize)) - 1};
}

}  // namespace

Backdrop::Tile* Backdrop::tileAt(int column, int row) {
    for (const auto& t : tiles_)
        if (t->column == column && t->row == row) return t.get();
    return nullptr;
}

// Draws the whole tile, not just the damaged part, so that later boxes can use the rest. Tiles at
// the surface's edge are cut to it. Null means that the tile lies outside the surface, that there
// is no room or that Cairo failed.
Backdrop::Tile* Backdrop::makeTile(int column, int row, const PixelBox& surface, const DrawBelow& below) {
    const PixelBox area = PixelBox{double(column) * kTileSize, double(row) * kTileSize,
                                   double(column + 1) * kTileSize, double(row + 1) * kTileSize, false}
                              .intersected(surface);
    if (area.empty) return nullptr;
    if (tiles_.size() >= kMaxTiles) {
        // Room from the tile used longest ago (never one this paint uses).
        auto oldest = std::min_element(tiles_.begin(), tiles_.end(),
                                       [](const auto& a, const auto& b) { return a->used < b->used; });
        if ((*oldest)->used == paints_) return nullptr;
        tiles_.erase(oldest);
    }
    std::unique_ptr<cairo_surface_t, SurfaceUnref> pixels(
        cairo_image_surface_create(format_, int(area.x1 - area.x0), int(area.y1 - area.y0)));
    if (cairo_surface_status(pixels.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // Lets `below` draw in the target's coordinates: with area.x0 at 300, x = 310 lands in the
    // tile's column 10. The same offset puts the tile back in place when it serves as a source at
    // 0, 0.
    cairo_surface_set_device_offset(pixels.get(), -area.x0, -area.y0);
    cairo_t* cr = cairo_create(pixels.get());
    below(cr, area);
    cairo_destroy(cr);
    cairo_surface_flush(pixels.get());
    // Tiles are held by pointer, so a Tile* stays valid while the vector grows or other tiles are
    // erased.
    tiles_.push_back(std::make_unique<Tile>(Tile{column, row, area, std::move(pixels), paints_}));
    ++made_;
    return tiles_.back().get();
}

// False means that nothing was drawn on the target and the caller has to paint the boxes itself;
// tiles made by then are kept.
bool Backdrop::paint(cairo_t* target, const std::vector<PixelBox>& boxes, const PixelBox& surface,
                     const DrawBelow& below) {
    const cairo_format_t format = cairo_image_surface_get_format(cairo_get_target(target));
    if (format != format_) {
        tiles_.clear();
        format_ = format;
    }
    // A damage wider than the tiles kept is drawn the usual way.
    std::size_t needed = 0;
    for (const PixelBox& b : boxes) {
        const TileSpan cols = span(b.x0, b.x1), rows = span(b.y0, b.y1);
        // A tile touched by two boxes counts twice, so the sum may be too high but never too low.
        needed += std::size_t(std::max(0, cols.last - cols.first + 1)) *
                  std::size_t(std::max(0, rows.last - rows.first + 1));
    }
    if (needed > kMaxTiles) return false;

    ++paints_;
    // Every tile first, so that none made later evicts one already placed.
    std::vector<std::pair<Tile*, PixelBox>> parts;
    for (const PixelBox& b : boxes) {
        const TileSpan cols = span(b.x0, b.x1), rows = span(b.y0, b.y1);
        for (int row = rows.first; row <= rows.last; ++row)
            for (int column = cols.first; column <= cols.last; ++column) {
                Tile* t = tileAt(column, row);
                // Marks the tile as used by this paint, which keeps makeTile() from evicting it.
                if (t) t->used = paints_;
                if (!t) t = makeTile(column, row, surface, below);
                if (!t) return false;
                parts.emplace_back(t, t->area.intersected(b));
            }
    }
    cairo_save(target);
    // The boxes are in device pixels, so the caller's transformation must not apply. SOURCE
    // replaces what is there, where the default operator would blend see-through tiles with the
    // old picture.
    cairo_identity_matrix(target);
    cairo_set_operator(target, CAIRO_OPERATOR_SOURCE);
    for (const auto& [t, part] : parts) {
        if (part.empty) continue;
        cairo_set_source_surface(target, t->pixels.get(), 0, 0);
        cairo_rectangle(target, part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0);
        cairo_fill(target);
    }
    cairo_restore(target);
    return true;
}

// Drops every tile that a box touches, as a whole; the next paint that needs one draws it afresh.
void Backdrop::forget(const std::vector<PixelBox>& boxes) {
    std::erase_if(tiles_, [&](const auto& t) {
        return std::any_of(boxes.begin(), boxes.end(),
                           [&](const PixelBox& b) { return t->area.intersects(b); });
    });
}

}  // namespace tally::media
