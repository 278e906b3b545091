// Scenes and pixel helpers shared by the media tests and benchmarks.
#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "media/Renderer.h"
#include "stage/Clip.h"
#include "stage/Leaves.h"
#include "stage/Stage.h"

namespace tally::media::testing {

using namespace tally::stage;

inline Paint solid(std::uint32_t rgb, double alpha = 1) {
    Paint p;
    p.kind = Paint::Kind::Solid;
    p.rgb = rgb;
    p.alpha = alpha;
    return p;
}

// Runs from the top left corner along the top, down the right side and back along the bottom;
// Close draws the left side.
inline VectorPath rectPath(double x, double y, double w, double h, Paint fill) {
    VectorPath path;
    path.fill = std::move(fill);
    path.segments = {{PathSegment::Kind::MoveTo, {{x, y}}},
                     {PathSegment::Kind::LineTo, {{x + w, y}}},
                     {PathSegment::Kind::LineTo, {{x + w, y + h}}},
                     {PathSegment::Kind::LineTo, {{x, y + h}}},
                     {PathSegment::Kind::Close, {}}};
    return path;
}

inline NodePtr rect(double x, double y, double w, double h, std::uint32_t rgb, double alpha = 1) {
    return std::make_shared<ShapeNode>(
        std::make_shared<VectorShape>(std::vector<VectorPath>{rectPath(x, y, w, h, solid(rgb, alpha))}));
}

// The path starts at (cx + r, cy), the point at angle 0 where the arc begins, so no extra line
// leads into the arc.
inline NodePtr circle(double cx, double cy, double r, Paint fill, Paint stroke = {}, double strokeWidth = 0) {
    VectorPath path;
    path.fill = std::move(fill);
    path.stroke.paint = std::move(stroke);
    path.stroke.width = strokeWidth;
    path.segments = {{PathSegment::Kind::MoveTo, {{cx + r, cy}}},
                     {PathSegment::Kind::ArcTo, {{cx, cy}, {r, r}, {0, 360}}},
                     {PathSegment::Kind::Close, {}}};
    return std::make_shared<ShapeNode>(std::make_shared<VectorShape>(std::vector<VectorPath>{path}));
}

// A positive box width also centres the text; with width 0 the style keeps its default alignment.
inline std::shared_ptr<TextField> text(const std::string& s, double size, std::uint32_t rgb = 0,
                                       double boxWidth = 0, double boxHeight = 0) {
    auto t = std::make_shared<TextField>();
    TextStyle style;
    style.size = size;
    style.rgb = rgb;
    if (boxWidth > 0) style.align = TextStyle::Align::Center;
    t->setStyle(style);
    t->setText(s);
    t->setBox(boxWidth, boxHeight);
    return t;
}

// The heavy exercise screen of the benchmarks: 40 number tiles with texts,
// 40 slots, 80 dots, 30 lines, 100 filled curves and a line of Chinese.
struct HeavyScene {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(1024, 768);
    std::vector<NodePtr> tiles;
    std::shared_ptr<TextField> title;

    // The order of adding is the order of stacking, and tests reach nodes by index: the art is
    // child 0 of the stage, the slots are 1 to 40, the title is 41 and the tiles are 42 to 81.
    // Inside the art the curves come first, as children 0 to 99. Adding something earlier shifts
    // the indices the tests use.
    HeavyScene() {
        auto art = std::make_shared<Container>();
        stage->addChild(art);
        for (int i = 0; i < 100; ++i) {
            VectorPath p;
            // Ten curves to a row, 100 apart and 70 down: curve 37 starts at (720, 250). A curve
            // is 120 wide, so it reaches into its right neighbour, and at 0.6 opacity the overlap
            // shows.
            const double x = 20 + (i % 10) * 100, y = 40 + (i / 10) * 70;
            // Gives the curves different colours. The sum carries between channels but stays
            // within 24 bits: the last one, i = 99, is 0x8407A9.
            p.fill = solid(0x204080 + std::uint32_t(i) * 0x010203, 0.6);
            p.segments = {{PathSegment::Kind::MoveTo, {{x, y}}},
                          {PathSegment::Kind::CubicTo, {{x + 40, y - 30}, {x + 80, y + 60}, {x + 120, y}}},
                          {PathSegment::Kind::QuadTo, {{x + 60, y + 80}, {x, y}}},
                          {PathSegment::Kind::Close, {}}};
            art->addChild(
                std::make_shared<ShapeNode>(std::make_shared<VectorShape>(std::vector<VectorPath>{p})));
        }
        for (int i = 0; i < 30; ++i) {
            VectorPath p;
            p.stroke.paint = solid(0x333333);
            p.stroke.width = 3;
            // The lines run from y 700 up to y 40, so they pass under the slots and tiles that are
            // added later.
            p.segments = {{PathSegment::Kind::MoveTo, {{10.0 + i * 33, 700}}},
                          {PathSegment::Kind::LineTo, {{60.0 + i * 30, 40}}}};
            art->addChild(
                std::make_shared<ShapeNode>(std::make_shared<VectorShape>(std::vector<VectorPath>{p})));
        }
        for (int i = 0; i < 80; ++i)
            art->addChild(circle(30 + (i % 20) * 50, 600 + (i / 20) * 35, 8, solid(0xE04020)));
        for (int i = 0; i < 40; ++i) {
            auto slot = std::make_shared<Clip>();
            // Four rows of ten: slot 12 is at (232, 460), the place where a drag test puts its
            // tile.
            slot->setPosition(40 + (i % 10) * 96, 420 + (i / 10) * 40);
            slot->addChild(std::make_shared<ShapeNode>(std::make_shared<VectorShape>(std::vector<VectorPath>{
                rectPath(0, 0, 70, 34, solid(0xFFFFFF)),
            })));
            stage->addChild(slot);
        }
        title = text("现在是十二点半，请把数字放进格子里。", 32, 0x202020);
        title->setPosition(200, 2);
        stage->addChild(title);
        for (int i = 0; i < 40; ++i) {
            auto tile = std::make_shared<Clip>();
            // Tile 5 is at (520, 100). The tiles are 60 x 50 on a grid of 96 x 70, so they do not
            // touch until a test moves one.
            tile->setPosition(40 + (i % 10) * 96, 100 + (i / 10) * 70);
            VectorPath face = rectPath(0, 0, 60, 50, solid(0xFFD040));
            face.stroke.paint = solid(0x805000);
            face.stroke.width = 2;
            tile->addChild(
                std::make_shared<ShapeNode>(std::make_shared<VectorShape>(std::vector<VectorPath>{face})));
            // The number is child 1, after the face; a test casts that child to TextField. Its box
            // has the size of the face, which centres the number across the tile.
            tile->addChild(text(std::to_string(i + 1), 28, 0x000000, 60, 50));
            stage->addChild(tile);
            tiles.push_back(tile);
        }
    }
};

// The drawing board: `strokes` strokes of `segments` segments each.
inline void drawStrokes(Strokes& g, int strokes, int segments, int width, int height) {
    // The height must be more than 40, because height - 40 is the divisor below. With 0 segments a
    // stroke is a lone moveTo.
    for (int s = 0; s < strokes; ++s) {
        // Widths cycle through 4 to 8 and colours through 1 to 7 times 0x102030, at most 0x70E150,
        // so neighbouring strokes differ.
        g.setLineStyle(4 + s % 5, 0x102030u * std::uint32_t(1 + s % 7));
        // Spreads the strokes over the height and wraps round: at height 768, stroke 20 gives 740
        // % 728 = 12, so its centre is 32. The wave of 15 either way then stays inside the board.
        const double cy = 20 + (s * 37) % (height - 40);
        g.moveTo(10, cy);
        for (int i = 1; i <= segments; ++i) {
            const double t = double(i) / segments;
            g.lineTo(10 + t * (width - 20), cy + 15 * std::sin(t * 40 + s));
        }
    }
}

// An ARGB32 surface that frees itself.
struct Surface {
    cairo_surface_t* s;
    Surface(int w, int h) : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
    ~Surface() { cairo_surface_destroy(s); }
    // Not copyable, since two owners would destroy the same Cairo surface.
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    int width() const { return cairo_image_surface_get_width(s); }
    int height() const { return cairo_image_surface_get_height(s); }
    // Reads one pixel as 0xAARRGGBB with colour premultiplied by alpha, as Cairo stores ARGB32.
    // The position is not checked, so it must lie inside the surface.
    std::uint32_t at(int x, int y) const {
        // Cairo may hold back drawing; the flush brings it into memory before the pixels are read.
        cairo_surface_flush(s);
        const unsigned char* row =
            cairo_image_surface_get_data(s) + std::size_t(y) * cairo_image_surface_get_stride(s);
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
};

struct Rgba {
    int r, g, b, a;
};
inline Rgba rgba(std::uint32_t px) {
    return {int(px >> 16 & 0xFF), int(px >> 8 & 0xFF), int(px & 0xFF), int(px >> 24)};
}

// Largest channel difference between two surfaces of one size, and the
// number of pixels that differ by more than `tolerance`.
struct Difference {
    int maxChannel = 0;
    int pixelsOver = 0;
};
// Walks the size of `a`, so `b` must be at least as large. A pixel counts once, by its worst
// channel, alpha included: 0xFF102030 against 0xFF10262E differs by 6 and 2, so it is over a
// tolerance of 5 but not over 6.
inline Difference compare(const Surface& a, const Surface& b, int tolerance = 0) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const std::uint32_t p = a.at(x, y), q = b.at(x, y);
            int worst = 0;
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF)));
            d.maxChannel = std::max(d.maxChannel, worst);
            if (worst > tolerance) ++d.pixelsOver;
        }
    }
    return d;
}

// The stage drawn from scratch by a new renderer.
inline void renderFresh(const Stage& stage, Surface& out) {
    // A new renderer has no earlier frame to build on, which makes its picture the reference for
    // one that redraws in parts.
    Renderer r;
    r.render(stage, out.s);
}

}  // namespace tally::media::testing
